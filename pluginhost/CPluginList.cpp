/*
 * Changes the list under its section and then publishes a fresh copy of the entries for the
 * real-time walks. Additions go through Guarded and single removals through Unlist, so both
 * publish before the section is left. An entry may be deleted only after Unlist returns, since by
 * then no walk can still see it.
 */
#include "pluginhost/CPluginList.h"

#include "pluginhost/PluginApplication.h"

#include <memory>
#include <new>

namespace pluginhost {

CPluginList::~CPluginList() { RemoveAllEntries(); }

// Takes ownership even on failure: if `add` runs out of memory the entry is deleted, so the caller
// must not use it after a null result.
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
  std::unique_ptr<Entries> copy;
  try {
    // The copy is completed before it is published, so a walk meets the old entries or the new
    // ones, never a partial set.
    copy = std::make_unique<Entries>();
    copy->reserve(static_cast<std::size_t>(m_list.GetCount()));
    for (POSITION p = m_list.GetHeadPosition(); p;) copy->push_back(GetNext(p));
  } catch (const std::bad_alloc&) {
    copy.reset();
  }
  m_published.Publish(std::move(copy));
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
  // Deleted after the section is left, so the entry's destructor does not run under the lock.
  delete entry;
}

void CPluginList::RemoveAllEntries() {
  sys::CriticalSectionLock lock(m_section);
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  for (POSITION p = m_list.GetHeadPosition(); p;) {
    POSITION current = p;
    // Moves `p` on before the entry can be destroyed, as its node may vanish below.
    CPluginTable* entry = GetNext(p);
    if (entry->Window() && frame) {
      // A window-bound entry is removed and deleted by its frame's destruction.
      const bool bound = entry->IsWindowBound();
      frame->DestroyPluginWindow(*entry);
      if (bound) continue;
    }
    // Looks the entry up by pointer, without touching it, because destroying the window may
    // already have removed it.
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
  // `other` drops the entries from its copy before this list shows them, so walks never find one
  // in both lists.
  other.Publish();
  Publish();
}

namespace {

// One shared bit is enough: 6 matches mask 2. A zero field matches no mask, not even one with
// every bit set.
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
