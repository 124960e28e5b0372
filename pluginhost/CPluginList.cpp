#include "pluginhost/CPluginList.h"

#include "pluginhost/PluginApplication.h"

#include <new>
#include <thread>

namespace pluginhost {

CPluginList::~CPluginList() {
  RemoveAllEntries();
  delete m_published.exchange(nullptr);
}

template <class Add>
POSITION CPluginList::Guarded(CPluginTable* entry, Add add) {
  sys::CriticalSectionLock lock(m_section);
  POSITION position = nullptr;
  try {
    position = add();
  } catch (const std::bad_alloc&) {
    delete entry;
    return nullptr;
  }
  Publish();
  return position;
}

void CPluginList::Publish() {
  Published* copy = nullptr;
  try {
    copy = new Published;
    copy->reserve(static_cast<std::size_t>(m_list.GetCount()));
    for (POSITION p = m_list.GetHeadPosition(); p;) copy->push_back(GetNext(p));
  } catch (const std::bad_alloc&) {
    delete copy;
    copy = nullptr;
  }
  Published* old = m_published.exchange(copy);
  // A walk that began after the exchange reads the new copy; one that began before ends
  // within its block.
  while (m_walks.load() != 0) std::this_thread::yield();
  delete old;
}

CPluginTable* CPluginList::Unlist(POSITION position) {
  CPluginTable* entry = GetAt(position);
  m_list.RemoveAt(position);
  Publish();
  return entry;
}

POSITION CPluginList::AddHead(CPluginTable* entry) {
  return Guarded(entry, [&] { return m_list.AddHead(entry); });
}

POSITION CPluginList::AddTail(CPluginTable* entry) {
  return Guarded(entry, [&] { return m_list.AddTail(entry); });
}

void CPluginList::InsertBefore(POSITION position, CPluginTable* entry) {
  Guarded(entry, [&] { return m_list.InsertBefore(position, entry); });
}

void CPluginList::InsertAfter(POSITION position, CPluginTable* entry) {
  Guarded(entry, [&] { return m_list.InsertAfter(position, entry); });
}

void CPluginList::RemoveEntry(POSITION position) {
  if (!position) return;
  CPluginTable* entry = nullptr;
  {
    sys::CriticalSectionLock lock(m_section);
    entry = Unlist(position);
  }
  delete entry;
}

void CPluginList::RemoveAllEntries() {
  sys::CriticalSectionLock lock(m_section);
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  for (POSITION p = m_list.GetHeadPosition(); p;) {
    POSITION current = p;
    CPluginTable* entry = GetNext(p);
    if (entry->Window() && frame) {
      // A window-bound entry is removed and deleted by its frame's destruction.
      const bool bound = entry->IsWindowBound();
      frame->DestroyPluginWindow(*entry);
      if (bound) continue;
    }
    if (POSITION still = m_list.Find(entry, nullptr); still == current) delete Unlist(current);
  }
  // Frames that did not go at once leave their entries behind; they are deleted here, and a
  // later frame notification finds them gone from the list.
  while (!m_list.IsEmpty()) delete Unlist(m_list.GetHeadPosition());
}

void CPluginList::TakeAll(CPluginList& other) {
  sys::CriticalSectionLock lock(m_section);
  sys::CriticalSectionLock otherLock(other.m_section);
  m_list.TakeAll(other.m_list);
  other.Publish();
  Publish();
}

RealtimeEntries::RealtimeEntries(const CPluginList& list) : m_list(list) {
  // Counted before the copy is read: a writer that finds no walk under way has published
  // before this walk reads, so the walk never holds a copy that writer frees.
  m_list.m_walks.fetch_add(1);
  m_entries = m_list.m_published.load();
}

RealtimeEntries::~RealtimeEntries() { m_list.m_walks.fetch_sub(1); }

namespace {

bool Matches(DWORD field, DWORD mask) { return (field & mask) != 0; }

} // namespace

CPluginTable* CPluginList::FindByType(DWORD typeMask, DWORD nativeMask) const {
  for (POSITION p = m_list.GetHeadPosition(); p;) {
    CPluginTable* entry = GetNext(p);
    if (Matches(entry->Type(), typeMask) && Matches(entry->NativeType(), nativeMask)) return entry;
  }
  return nullptr;
}

CPluginTable* CPluginList::FindByClsid(std::string_view clsid) const {
  if (clsid.empty()) return nullptr;
  for (POSITION p = m_list.GetHeadPosition(); p;) {
    CPluginTable* entry = GetNext(p);
    if (entry->Info().clsid == clsid) return entry;
  }
  return nullptr;
}

} // namespace pluginhost
