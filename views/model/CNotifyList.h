#pragma once
// The views' change queue. A view does not rebuild its display state inside a song
// notification: it records what changed as CNotifyObj records, posts one message to itself and
// applies the queue, in arrival order, when that message arrives.

#include "song/CVelmoDoc.h"
#include "views/model/OwningList.h"

#include <cstdint>

namespace views {

/// What a change record names.
enum NotifyKind : std::int32_t { kNotifyTrack = 1, kNotifyBlock = 2, kNotifyEvent = 3 };

/// One queued change: an item to build (changed 0) or to update (changed 1), named by the
/// positions of a notification's song id. An item gone when the queue is applied is passed
/// over.
struct CNotifyObj {
  /// Fills the record from a song id (track, block, event). [UI thread]
  CNotifyObj(std::int32_t kind, const song::CPosObj& id, std::int32_t changed)
      : kind(kind), changed(changed), track(id.track), block(id.block), event(id.event) {}
  virtual ~CNotifyObj() = default;

  std::int32_t kind;
  std::int32_t changed;
  song::Position track;
  song::Position block;
  song::Position event;
};

/// The owning queue of change records. [UI thread only, no lock]
class CNotifyList : public OwningList<CNotifyObj> {
 public:
  /// Deletes every record that names the item: kind 1 matches every record of the track,
  /// kind 2 those of the track and block, kind 3 those of the track, block and event, whatever
  /// the records' own kinds; any other kind matches nothing. Returns how many went.
  std::size_t RemoveMatching(std::int32_t kind, const song::CPosObj& id);
};

} // namespace views
