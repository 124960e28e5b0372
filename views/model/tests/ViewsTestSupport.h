#pragma once
// Song set-ups shared by the views' tests.

#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace views::test {

/// Runs `change` under the song's write lock inside an undo step of its own.
inline void InStep(song::CVelmoDoc& doc, const std::function<void()>& change) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  change();
  doc.EndUndo(true);
}

/// Leaves the master track and `count` MIDI tracks named "1" to "count", each record first
/// passed to `fill` with its index; the history starts empty.
inline void MakeTracks(song::CVelmoDoc& doc, int count,
                       const std::function<void(song::SongTrackInfo&, int)>& fill = {}) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  doc.DeleteAllTracks(false);
  InStep(doc, [&] {
    for (int i = 1; i <= count; ++i) {
      song::SongTrackInfo info;
      info.index = i;
      info.name = std::to_string(i);
      if (fill) fill(info, i);
      ASSERT_TRUE(doc.InsertTrack(info, true, 0));
    }
  });
  doc.ClearUndoHistory();
}

} // namespace views::test
