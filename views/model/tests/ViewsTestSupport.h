#pragma once
// Song set-ups shared by the views' tests.

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"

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

/// Gives track `index` the folder number `folder` (the song broadcasts the change).
inline void SetTrackFolder(song::CVelmoDoc& doc, int index, int folder) {
  song::SongTrackInfo info;
  ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(index), info));
  song::SetTrackFolderNumber(info, folder);
  ASSERT_TRUE(doc.SetTrackInfo(doc.FindTrackPosition(index), info, true));
}

/// The track's name, "?" for none.
inline std::string TrackName(const song::CVelmoDoc& doc, song::Position track) {
  song::SongTrackInfo info;
  return doc.GetTrackInfo(track, info) ? info.name : "?";
}

/// The song's track names in order, the master left out.
inline std::string TrackOrder(const song::CVelmoDoc& doc) {
  std::string out;
  for (int i = 1; i < static_cast<int>(doc.GetTrackCount()); ++i)
    out += (out.empty() ? "" : " ") + TrackName(doc, doc.FindTrackPosition(i));
  return out;
}

/// The visible rows as text: a track's name, "F<n>" for a folder.
inline std::string VisibleRows(const song::CVelmoDoc& doc, const TrackRows& rows) {
  std::string out;
  for (int row = 0; row < rows.VisibleRowCount(); ++row) {
    const CTrkObj* e = rows.EntryAtRow(row);
    out += (out.empty() ? "" : " ") +
           (e->IsFolder() ? "F" + std::to_string(e->GetFolderNumber()) : TrackName(doc, e->Track()));
  }
  return out;
}

} // namespace views::test
