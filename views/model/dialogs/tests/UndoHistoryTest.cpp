// Moving a song through its undo history as the History dialog does.
#include "views/model/dialogs/UndoHistory.h"

#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

namespace views {
namespace {

/// A song with five steps "Step 1" .. "Step 5", each inserting one block on track 1, with the
/// last two undone: "Step 3" is current.
struct FiveSteps {
  song::CVelmoDoc doc;
  FiveSteps() {
    const song::Position track = doc.FindTrackPosition(1);
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(doc.BeginUndo("Step " + std::to_string(i + 1)));
      song::SongBlockInfo info;
      info.start = i * 3840;
      info.end = info.start + 3840;
      doc.InsertBlock(track, info, true, 0);
      doc.EndUndo(true);
    }
    EXPECT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Undo());
  }
  std::size_t Blocks() { return doc.GetTrackBlockCount(doc.FindTrackPosition(1)); }
};

TEST(UndoHistory, ListsTheStepsOldestFirstWithTheCurrentOne) {
  FiveSteps song;
  const UndoHistoryList list = ReadUndoHistory(song.doc);
  EXPECT_EQ(list.names, (std::vector<std::string>{"Step 1", "Step 2", "Step 3", "Step 4", "Step 5"}));
  EXPECT_EQ(list.current, 2);
  song::CVelmoDoc empty;
  EXPECT_EQ(ReadUndoHistory(empty).current, -1);
}

TEST(UndoHistory, ChoosingAStepUndoesOrRedoesTheStepsBetween) {
  struct Case {
    const char* what;
    std::int32_t selected;
    std::int32_t current;
    std::size_t blocks;
  } cases[] = {
      {"the first step undoes two", 0, 0, 1},
      {"the fifth step redoes two", 4, 4, 5},
      {"the current step changes nothing", 2, 2, 3},
      {"before the first step undoes all three", -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FiveSteps song;
    MoveToUndoStep(song.doc, c.selected);
    EXPECT_EQ(song.doc.UndoIndex(), c.current);
    EXPECT_EQ(song.Blocks(), c.blocks);
  }
}

TEST(UndoHistory, RecordingRefusesTheMove) {
  FiveSteps song;
  song.doc.SetTransportBits(song::kRecording);
  MoveToUndoStep(song.doc, 0);
  EXPECT_EQ(song.doc.UndoIndex(), 2);
  EXPECT_EQ(song.Blocks(), 3u);
  song.doc.SetTransportBits(0);
}

TEST(UndoHistory, DeletingTheHistoryLeavesTheSongModified) {
  FiveSteps song;
  MoveToUndoStep(song.doc, -1);
  ASSERT_FALSE(song.doc.IsModified()) << "every step undone";
  DeleteUndoHistory(song.doc);
  EXPECT_EQ(song.doc.UndoStepCount(), 0u);
  EXPECT_EQ(song.doc.UndoIndex(), -1);
  EXPECT_TRUE(song.doc.IsModified()) << "the steps that could bring it back are gone";
  song::CVelmoDoc fresh;
  DeleteUndoHistory(fresh);
  EXPECT_FALSE(fresh.IsModified()) << "nothing was deleted";
}

} // namespace
} // namespace views
