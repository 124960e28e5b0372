#pragma once
// The block pane's block entries: one CEventRef per block it shows, with a copy of the block's
// info, its track and its block position (the key).

#include "song/SongInfo.h"
#include "views/model/OwningList.h"

namespace views {

struct CEventRef {
  song::SongBlockInfo info;
  song::Position track = nullptr;
  song::Position block = nullptr;

  bool IsLink() const { return info.kind == song::kBlockKindLink; }
};

class CEventRefList : public OwningList<CEventRef> {
 public:
  using OwningList<CEventRef>::Find;
  /// The entry with that track and key, or null.
  CEventRef* Find(song::Position track, song::Position key);
};

/// From `cursor` on, the first entry showing the events of block `key` on `track`: the block's
/// own entry, or a link entry whose target it is. The cursor moves past it; null at the end.
CEventRef* FindEventRef(CEventRefList& list, CEventRefList::Position& cursor, song::Position track,
                        song::Position key);
/// From `cursor` on, the first link entry whose target lies on `track`.
CEventRef* FindLinkRef(CEventRefList& list, CEventRefList::Position& cursor, song::Position track);

} // namespace views
