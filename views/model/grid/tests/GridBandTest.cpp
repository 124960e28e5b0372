#include "views/model/grid/GridBand.h"

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/model/grid/tests/ChangedTracks.h"
#include "views/model/tests/ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views::test {
namespace {

/// Six tracks; tracks 3 and 4 in folder 1, so the rows are "1 2 F1 5 6" (the folder closed).
class GridBandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeTracks(m_doc, 6, [](song::SongTrackInfo& info, int i) {
      if (i == 3 || i == 4) song::SetTrackFolderNumber(info, 1);
    });
    m_rows.Rebuild(m_doc);
    ASSERT_EQ(VisibleRows(m_doc, m_rows), "1 2 F1 5 6");
  }
  std::string Names(const std::vector<song::Position>& tracks) {
    std::string out;
    for (song::Position t : tracks) out += (out.empty() ? "" : " ") + TrackName(m_doc, t);
    return out;
  }

  song::CVelmoDoc m_doc;
  TrackRows m_rows;
};

TEST_F(GridBandTest, BandTracksSkipFolderRowsAndEndBelowTheLastRow) {
  struct Case {
    std::int32_t anchor, row;
    std::string tracks;
  };
  const Case cases[] = {
      {4, 1, "2 5 6"},  // dragged upwards: still top to bottom, the folder row gives none
      {1, 4, "2 5 6"},
      {2, 2, ""},        // the folder row alone
      {3, 9, "5 6"},     // rows past the last one end the list
      {0, 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor) + " to " + std::to_string(c.row));
    EXPECT_EQ(Names(BandTracks(m_rows, BandBetween(c.anchor, c.row))), c.tracks);
  }
  m_rows.EntryAtRow(2)->ToggleExpanded();  // the children are rows of their own now
  EXPECT_EQ(Names(BandTracks(m_rows, BandBetween(5, 2))), "3 4 5");
}

TEST_F(GridBandTest, FolderTracksIncludeCollapsedChildren) {
  EXPECT_EQ(Names(FolderTracks(*m_rows.EntryAtRow(2))), "3 4");
  EXPECT_TRUE(FolderTracks(*m_rows.EntryAtRow(0)).empty());
}

TEST_F(GridBandTest, ChangesAreWrittenInOrderWithoutAnUndoStep) {
  ChangedTracks changed(m_doc);
  const std::vector<song::Position> tracks = BandTracks(m_rows, BandBetween(4, 1));
  ChangeTracks(m_doc, tracks, [](song::SongTrackInfo& info) { info.mute = 1; });
  EXPECT_EQ(changed.names, "2 5 6");
  for (const song::SongTrackInfo& info : ReadTrackInfos(m_doc, tracks)) EXPECT_EQ(info.mute, 1);
  EXPECT_EQ(m_doc.UndoStepCount(), 0u);
}

} // namespace
} // namespace views::test
