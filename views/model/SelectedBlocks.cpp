/*
 * Gathers the selected blocks on tracks of the wanted kinds, attaches track and block indexes as
 * sort keys, sorts, and returns the entries without the keys.
 */
#include "views/model/SelectedBlocks.h"

#include <algorithm>
#include <tuple>

namespace views {

std::vector<SelectedBlock> CollectSelectedBlocks(const song::CVelmoDoc& doc, std::int32_t kindMask) {
  struct Keyed {
    SelectedBlock entry;
    std::int32_t trackIndex;
    std::int32_t blockIndex;
  };
  std::vector<Keyed> keyed;
  for (const auto& [block, id] : doc.BlockSelection()) {
    song::SongTrackInfo track;
    song::SongBlockInfo info;
    // A track or block whose info cannot be read is skipped and does not fail the collection.
    if (!doc.GetTrackInfo(id.track, track) || !(track.kind & kindMask)) continue;
    if (!doc.GetBlockInfo(id.track, block, info)) continue;
    Keyed k{{id.track, block, info.start}, 0, 0};
    doc.GetTrackIndex(id.track, k.trackIndex);
    doc.GetBlockIndex(id.track, block, k.blockIndex);
    keyed.push_back(k);
  }
  // The indexes settle equal starts: of two blocks at tick 960, the one on the earlier track comes
  // first.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.entry.start, a.trackIndex, a.blockIndex) <
           std::tie(b.entry.start, b.trackIndex, b.blockIndex);
  });
  std::vector<SelectedBlock> list;
  list.reserve(keyed.size());
  for (const Keyed& k : keyed) list.push_back(k.entry);
  return list;
}

} // namespace views
