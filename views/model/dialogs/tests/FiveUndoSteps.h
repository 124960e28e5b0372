#pragma once
// A song history for the History tests: five steps "Step 1" .. "Step 5", each inserting one
// 4/4 measure block on track 1, with the last two undone, so that "Step 3" is current.

#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace views::test {

inline void MakeFiveUndoSteps(song::CVelmoDoc& doc) {
  const song::Position track = doc.FindTrackPosition(1);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(doc.BeginUndo("Step " + std::to_string(i + 1)));
    song::SongBlockInfo info;
    info.start = i * 3840;
    info.end = info.start + 3840;
    doc.InsertBlock(track, info, true, 0);
    doc.EndUndo(true);
  }
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
}

/// The blocks of track 1.
inline std::size_t TrackOneBlocks(song::CVelmoDoc& doc) { return doc.GetTrackBlockCount(doc.FindTrackPosition(1)); }

} // namespace views::test
