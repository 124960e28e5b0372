/*
 * Changes the song's block selection on command, keeping no selection state of its own. Most
 * commands walk the blocks through ForEachBlock and choose by play position, colour or earlier
 * selection; the track commands go straight to one track's block list. A command that depends on
 * the old selection has to read it before clearing it, because the song holds the only copy.
 */
#include "views/model/CBlockSelector.h"

#include <set>

namespace views {

// The break leaves only the inner loop, so a false from `f` or a block whose info cannot be read
// ends that track and the walk goes on with the next one. `info` is reused from block to block, so
// a callback must copy what it wants to keep.
template <class F>
void CBlockSelector::ForEachBlock(F f) const {
  song::Position track = m_doc.GetFirstTrackPosition();
  // The first track in the list is the master track; an empty song gives null here and the loop
  // does not run.
  if (track) track = track->next;
  for (; track; track = track->next) {
    const song::CTrack* t = m_doc.GetTrack(track);
    song::SongBlockInfo info;
    for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next)
      if (!m_doc.GetBlockInfo(track, b, info) || !f(track, b, info)) break;
  }
}

void CBlockSelector::SelectBlocksOfTrack(song::Position track, TrackMode mode) {
  if (!track) track = m_doc.CurrentTrack();
  const song::CTrack* t = m_doc.GetTrack(track);
  // The clear comes before the check of `t`, so in kOnlyTrack mode a track that cannot be read
  // leaves nothing selected.
  if (mode == kOnlyTrack) m_doc.ClearBlockSelection();
  if (!t) return;
  for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
    if (mode == kRemoveTrack) m_doc.DeselectBlock(b);
    else m_doc.SelectBlock(track, b);
  }
}

void CBlockSelector::SelectFromPosition() {
  m_doc.ClearBlockSelection();
  const std::int32_t position = m_doc.GetPlayPosition();
  ForEachBlock([&](song::Position track, song::Position block, const song::SongBlockInfo& info) {
    // Only the start counts: with the position at 960, a block from 480 to 1440 is left out and
    // one starting at 960 is taken.
    if (info.start >= position) m_doc.SelectBlock(track, block);
    return true;
  });
}

void CBlockSelector::SelectBeforePosition() {
  m_doc.ClearBlockSelection();
  const std::int32_t position = m_doc.GetPlayPosition();
  ForEachBlock([&](song::Position track, song::Position block, const song::SongBlockInfo& info) {
    // Returning false gives up the rest of this track: with the position at 960 and starts 0, 480,
    // 960, the first two are selected and nothing after them is looked at.
    if (info.start >= position) return false;
    m_doc.SelectBlock(track, block);
    return true;
  });
}

void CBlockSelector::InvertSelection() {
  // The old selection is copied first; after the clear every block would look unselected and all
  // would be selected.
  std::set<song::Position> before;
  for (const auto& [block, id] : m_doc.BlockSelection()) before.insert(block);
  m_doc.ClearBlockSelection();
  ForEachBlock([&](song::Position track, song::Position block, const song::SongBlockInfo&) {
    if (!before.count(block)) m_doc.SelectBlock(track, block);
    return true;
  });
}

void CBlockSelector::SelectSameColour() {
  std::set<std::uint32_t> colours;
  for (const auto& [block, id] : m_doc.BlockSelection()) {
    song::SongBlockInfo info;
    // Colours are collected in a set before the clear, so several selected colours all count. With
    // nothing selected the set is empty and nothing becomes selected.
    if (m_doc.GetBlockInfo(id.track, block, info)) colours.insert(info.colour);
  }
  m_doc.ClearBlockSelection();
  ForEachBlock([&](song::Position track, song::Position block, const song::SongBlockInfo& info) {
    if (colours.count(info.colour)) m_doc.SelectBlock(track, block);
    return true;
  });
}

void CBlockSelector::SelectAll() {
  ForEachBlock([&](song::Position track, song::Position block, const song::SongBlockInfo&) {
    m_doc.SelectBlock(track, block);
    return true;
  });
}

void CBlockSelector::SelectTrackBlocks(song::Position track, bool ctrl) {
  if (!ctrl) return SelectBlocksOfTrack(track, kOnlyTrack);
  const song::CTrack* t = m_doc.GetTrack(track);
  if (!t) return;
  bool anySelected = false;
  for (song::Position b = t->Blocks().GetHeadPosition(); b && !anySelected; b = b->next)
    anySelected = m_doc.IsBlockSelected(b);
  // One selected block is enough to choose removal: with one of three selected, the first Ctrl
  // call deselects all three and the next selects all three.
  SelectBlocksOfTrack(track, anySelected ? kRemoveTrack : kAddTrack);
}

} // namespace views
