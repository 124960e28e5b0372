/*
 * Builds, connects and tears down one plug-in, and keeps the lists that own such items. Create
 * turns the class identifier text into a live plug-in, connects it and then settles the time
 * format; the destructor undoes this. Each list method holds the section while it touches the
 * vector, but removed items are destroyed after it is released.
 */
#include "pluginhost/clients/CPluginItem.h"

#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"

#include <algorithm>
#include <new>

namespace pluginclients {

CPluginItem::~CPluginItem() {
  // The window goes while the plug-in it shows is still connected, and MPDisconnect needs the
  // plugin pointer, so that is dropped after it.
  window.reset();
  processing = nullptr;
  if (plugin) plugin->MPDisconnect();
  plugin = nullptr;
  savedState = nullptr;
}

bool CPluginItem::Create(IUnknown* client, IMPAsyncOutput* output, DWORD classContext,
                         _MPINITIALISE_MODE mode) {
  const std::optional<GUID> id = com::ParseGuid(clsid);
  if (!id || FAILED(com::CreateInstance(*id, plugin, classContext)) || !plugin) return false;
  queueFlags = mode == MPMODE_OFFLINE ? kGroupQueueFlagsOffline : kGroupQueueFlagsPlay;
  if (FAILED(plugin->MPConnect(client, output, mode, 0, &queueFlags))) return false;
  return NegotiateFormat();
}

bool CPluginItem::NegotiateFormat() {
  // A plug-in without this interface still connects; processing stays null, and
  // CPluginWrapper::Process then refuses the item.
  if (FAILED(plugin.As(processing)) || !processing) {
    processing = nullptr;
    return true;
  }
  DWORD current = timeFormat;
  DWORD defaultFormat = 0;
  DWORD supported = 0;
  if (FAILED(processing->MPGetFormats(&current, &defaultFormat, &supported))) return false;
  // Bit 0x2 wins over 0x1: a mask of 3 picks music time, 1 picks reference time, and 0 fails
  // Create.
  if (supported & 0x2)
    timeFormat = MPTIME_MUSIC;
  else if (supported & 0x1)
    timeFormat = MPTIME_REFERENCE;
  else
    return false;
  return SUCCEEDED(processing->MPSetFormat(timeFormat));
}

CPluginItem* CPluginItemList::AddTail(std::unique_ptr<CPluginItem> item) {
  sys::CriticalSectionLock lock(m_section);
  try {
    m_items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return nullptr;  // `item` goes with this frame
  }
  return m_items.back().get();
}

bool CPluginItemList::Remove(CPluginItem* item) {
  std::unique_ptr<CPluginItem> removed;
  {
    sys::CriticalSectionLock lock(m_section);
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [&](const std::unique_ptr<CPluginItem>& p) { return p.get() == item; });
    if (it == m_items.end()) return false;
    removed = std::move(*it);
    m_items.erase(it);
  }
  // Deleted outside the lock: the plug-in's disconnection may call back into the group.
  removed->window.reset();
  return true;
}

void CPluginItemList::RemoveAll() {
  std::vector<std::unique_ptr<CPluginItem>> removed;
  {
    sys::CriticalSectionLock lock(m_section);
    removed.swap(m_items);
  }
  for (auto& item : removed) item->window.reset();
}

std::vector<CPluginItem*> CPluginItemList::Items() const {
  sys::CriticalSectionLock lock(m_section);
  // These are borrowed pointers: one dangles once Remove or RemoveAll deletes its item.
  std::vector<CPluginItem*> items;
  for (const auto& item : m_items) items.push_back(item.get());
  return items;
}

std::size_t CPluginItemList::Count() const {
  sys::CriticalSectionLock lock(m_section);
  return m_items.size();
}

} // namespace pluginclients
