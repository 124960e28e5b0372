// Moving a song through its undo history as the History dialog does.
#include "views/model/dialogs/UndoHistory.h"

#include "song/CVelmoDoc.h"
#include "views/model/dialogs/tests/FiveUndoSteps.h"

#include <gtest/gtest.h>

namespace views {
namespace {

/// A song whose third of five steps is current.
struct FiveSteps {
  song::CVelmoDoc doc;
  FiveSteps() { test::MakeFiveUndoSteps(doc); }
  std::size_t Blocks() { return test::TrackOneBlocks(doc); }
};

TEST(UndoHistory, ListsTheStepsOldestFirstWithTheCurrentOne) {
  FiveSteps song;
  const UndoHistoryList list = ReadUndoHistory(song.doc);
  EXPECT_EQ(list.names, (std::vector<std::string>{"Step 1", "Step 2", "Step 3", "Step 4", "Step 5"}));
  EXPECT_EQ(list.current, 2);
  // With no undo steps the current index reads -1, the same value that undoing every step gives in
  // the cases below.
  song::CVelmoDoc empty;
  EXPECT_EQ(ReadUndoHistory(empty).current, -1);
}

TEST(UndoHistory, ChoosingAStepUndoesOrRedoesTheStepsBetween) {
  struct Case {
    const char* what;
    std::int32_t selected;
    std::int32_t current;
    // Each step inserts one block, so the expected count is the current index plus one: index 4
    // gives 5 blocks and index -1 gives 0.
    std::size_t blocks;
  } cases[] = {
      {"the first step undoes two", 0, 0, 1},
      {"the fifth step redoes two", 4, 4, 5},
      {"the current step changes nothing", 2, 2, 3},
      {"before the first step undoes all three", -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new song for each case makes every move start at index 2 instead of where the case before
    // ended.
    FiveSteps song;
    MoveToUndoStep(song.doc, c.selected);
    EXPECT_EQ(song.doc.UndoIndex(), c.current);
    EXPECT_EQ(song.Blocks(), c.blocks);
  }
}

TEST(UndoHistory, RecordingRefusesTheMove) {
  FiveSteps song;
  song.doc.SetTransportBits(song::kRecording);
  // Unrefused, this move would undo two steps and leave one block, so index 2 with three blocks
  // proves that no undo ran.
  MoveToUndoStep(song.doc, 0);
  EXPECT_EQ(song.doc.UndoIndex(), 2);
  EXPECT_EQ(song.Blocks(), 3u);
  song.doc.SetTransportBits(0);
}

TEST(UndoHistory, DeletingTheHistoryLeavesTheSongModified) {
  FiveSteps song;
  // Undoing everything first makes the song read as unmodified, so the modified state checked
  // after the deletion can only come from the deletion.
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
