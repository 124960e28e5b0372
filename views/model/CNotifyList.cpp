/*
 * Removes queued change records by how much of their id matches, a higher kind comparing more
 * positions.
 */
#include "views/model/CNotifyList.h"

namespace views {

std::size_t CNotifyList::RemoveMatching(std::int32_t kind, const song::CPosObj& id) {
  // Without this guard kind 0 would compare the track alone and delete all its records.
  if (kind < kNotifyTrack || kind > kNotifyEvent) return 0;
  return RemoveIf([&](const CNotifyObj& r) {
    if (r.track != id.track) return false;
    if (kind >= kNotifyBlock && r.block != id.block) return false;
    return kind < kNotifyEvent || r.event == id.event;
  });
}

} // namespace views
