/*
 * Looks devices up by a lasting index and merges new enumerations into the list, using kSeen as a
 * mark that lives for one merge.
 */
#include "core/audio/CoreDeviceList.h"

#include <algorithm>
#include <cstring>

namespace core::audio {

CoreDeviceEntry* CoreDeviceList::Find(LONG index) {
  const auto at = static_cast<std::uint32_t>(index);
  if (at >= m_entries.size()) return nullptr;
  CoreDeviceEntry& entry = m_entries[at];
  return entry.flags & CoreDeviceEntry::kGone ? nullptr : &entry;
}

void CoreDeviceList::Merge(std::vector<CoreDeviceEntry> fresh) {
  for (CoreDeviceEntry& device : fresh) {
    auto old = std::find_if(m_entries.begin(), m_entries.end(), [&](const CoreDeviceEntry& e) {
      // Entries already matched are passed over, so two devices of one name pair with two entries
      // instead of both taking the first.
      return !(e.flags & CoreDeviceEntry::kSeen) && e.name == device.name;
    });
    if (old == m_entries.end()) {
      device.flags = CoreDeviceEntry::kSeen;
      m_entries.push_back(std::move(device));
      continue;
    }
    old->flags |= CoreDeviceEntry::kSeen;
    old->deviceId = device.deviceId;
    // A device that stayed present keeps its capabilities and its probed flag.
    if (old->flags & CoreDeviceEntry::kGone) {
      std::memcpy(old->caps, device.caps, sizeof(old->caps));
      old->flags &= ~CoreDeviceEntry::kProbed;
    }
  }
  for (CoreDeviceEntry& entry : m_entries) {
    if (entry.flags & CoreDeviceEntry::kSeen)
      entry.flags &= ~(CoreDeviceEntry::kGone | CoreDeviceEntry::kSeen);
    else
      entry.flags |= CoreDeviceEntry::kGone;
  }
}

} // namespace core::audio
