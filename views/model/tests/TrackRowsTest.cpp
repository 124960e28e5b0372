#include "views/model/TrackRows.h"
#include "views/model/TrkStripHits.h"

#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"
#include "views/model/tests/ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views {
namespace {

// A song of the master track and five tracks named "1" to "5".
class TrackRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MakeTracks(m_doc, 5); }
  song::Position Track(int index) { return m_doc.FindTrackPosition(index); }
  void SetFolder(int index, int folder) { test::SetTrackFolder(m_doc, index, folder); }
  std::string Visible() { return test::VisibleRows(m_doc, m_rows); }
  std::string Order() { return test::TrackOrder(m_doc); }
  void Rebuild() {
    m_rows.RequestRebuild();
    m_rows.Rebuild(m_doc);
  }

  song::CVelmoDoc m_doc;
  TrackRows m_rows;
};

TEST_F(TrackRowsTest, FolderStandsWhereItsFirstTrackIs) {
  SetFolder(2, 1);
  SetFolder(4, 1);
  Rebuild();
  EXPECT_EQ(Visible(), "1 F1 3 5");  // collapsed: 2 and 4 have no rows
  m_rows.EntryAtRow(1)->ToggleExpanded();
  EXPECT_EQ(Visible(), "1 F1 2 4 3 5");
  EXPECT_EQ(m_rows.RowOfTrack(Track(4)), 3);
  EXPECT_EQ(m_rows.TrackAtRow(1), nullptr);  // a folder row shows no track
  EXPECT_EQ(m_rows.NextFreeFolderNumber(), 2);
  SetFolder(1, 1);
  SetFolder(3, 2);
  Rebuild();
  EXPECT_EQ(m_rows.NextFreeFolderNumber(), 3);
}

TEST_F(TrackRowsTest, RebuildKeepsHeightsAndOpenFolders) {
  SetFolder(2, 1);
  SetFolder(4, 2);
  Rebuild();
  m_rows.EntryAtRow(1)->ToggleExpanded();       // folder 1 open
  m_rows.ResizeRow(1, 15);                      // folder 1: 95
  m_rows.ResizeRow(2, 5);                       // track 2 inside it: 85
  m_rows.ResizeRow(4, 25);                      // folder 2, collapsed: 105
  m_rows.ResizeRow(0, -500);                    // track 1: never below 10
  Rebuild();
  EXPECT_EQ(Visible(), "1 F1 2 3 F2 5");
  const std::vector<int> heights = {10, 95, 85, 80, 80, 80};  // folder 2 lost its height
  for (int row = 0; row < 6; ++row) EXPECT_EQ(m_rows.EntryAtRow(row)->Height(), heights[row]) << row;
  EXPECT_EQ(m_rows.VisibleHeight(), 430);
  EXPECT_EQ(m_rows.ScrollRange(), 21);
}

TEST_F(TrackRowsTest, GeometryOfVisibleRows) {
  SetFolder(4, 1);
  Rebuild();                                    // 1 2 3 F1 5, each 80 high
  EXPECT_EQ(m_rows.RowAtY(79, false), 0);
  EXPECT_EQ(m_rows.RowAtY(80, false), 1);
  EXPECT_EQ(m_rows.RowAtY(400, false), -1);
  EXPECT_EQ(m_rows.RowAtY(400, true), 4);
  EXPECT_EQ(m_rows.SpanOfRow(-1), (RowSpan{-1, -1}));
  EXPECT_EQ(m_rows.SpanOfRow(9), (RowSpan{320, 400}));
  EXPECT_EQ(m_rows.RowSpanAtY(170), (RowSpan{160, 240}));
  EXPECT_EQ(m_rows.TrackRowRect(Track(4)), (RowSpan{240, 320}));  // the collapsed folder's
  EXPECT_EQ(m_rows.RowOfTrack(Track(4)), -1);
  EXPECT_EQ(m_rows.TrackRowRect(nullptr), RowSpan{});
  EXPECT_EQ(m_rows.TrackAtY(330), Track(5));
}

TEST_F(TrackRowsTest, StripHitsRowsAndBorders) {
  SetFolder(2, 1);
  Rebuild();
  m_rows.EntryAtRow(1)->ToggleExpanded();       // 1 F1 2 3 4 5, 80 each: 0, 80, 160, 240 ...
  struct Case {
    std::int32_t y;
    std::int32_t row, kind;
  };
  const Case cases[] = {
      {0, 0, kStripMove}, {75, 0, kStripMove}, {76, 0, kStripResize}, {79, 0, kStripResize},
      {80, 1, kStripMove},
      {236, 2, kStripResize},  // the child's border begins 4 above its bottom edge ...
      {244, 2, kStripResize},  // ... and reaches 4 into the next row
      {245, 3, kStripMove},
      {479, 5, kStripResize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    const std::int32_t hit = StripHitTest(m_rows, c.y);
    EXPECT_EQ(StripHitRow(hit), c.row);
    EXPECT_EQ(StripHitKind(hit), c.kind);
  }
  EXPECT_EQ(StripHitTest(m_rows, 480), kStripNothing);  // below the last row
}

TEST_F(TrackRowsTest, RowZoomMovesEveryHeightAndClamps) {
  SetFolder(4, 1);
  Rebuild();
  m_rows.ResizeRow(0, 40);                      // 120
  m_rows.SetRowZoom(1);                         // -70 each
  EXPECT_EQ(m_rows.EntryAtRow(0)->Height(), 50);
  EXPECT_EQ(m_rows.EntryAtRow(1)->Height(), 10);
  m_rows.EntryAtRow(3)->ToggleExpanded();
  EXPECT_EQ(m_rows.EntryAtRow(4)->Height(), 10);  // a collapsed child went down too
  m_rows.SetRowZoom(8);                         // clamped heights do not come back
  EXPECT_EQ(m_rows.EntryAtRow(0)->Height(), 120);
  EXPECT_EQ(m_rows.EntryAtRow(1)->Height(), 80);
  m_rows.SetRowZoom(1);
  m_rows.SetRowZoom(1);
  m_rows.SetRowZoom(0);                         // ten pixels still
  EXPECT_EQ(m_rows.EntryAtRow(1)->Height(), 10);
  EXPECT_EQ(m_rows.ScrollRange(), (40 + 5 * 10) / 20);
}

TEST_F(TrackRowsTest, NoRowsForTheMasterTrackAlone) {
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  m_doc.DeleteAllTracks(false);
  Rebuild();
  EXPECT_EQ(m_rows.VisibleRowCount(), 0);
  EXPECT_EQ(m_rows.ScrollRange(), 0);
  EXPECT_FALSE(m_rows.DropRow(m_doc, 0, -1));
}

TEST_F(TrackRowsTest, AFolderChangeIsBroadcastAsAnExtensionChange) {
  song::test::MessageLog log;
  m_doc.AddObserver(&log);
  SetFolder(3, 7);
  m_doc.RemoveObserver(&log);
  ASSERT_FALSE(log.messages.empty());
  EXPECT_TRUE(log.messages.back().dwFlags & 0x2);
  song::SongTrackInfo info;
  m_doc.GetTrackInfo(Track(3), info);
  EXPECT_EQ(song::TrackFolderNumber(info), 7);
}

TEST_F(TrackRowsTest, DropAboveTheFirstRowIsOneUndoableStep) {
  SetFolder(3, 1);
  SetFolder(5, 1);
  Rebuild();                                    // 1 2 F1 4
  ASSERT_EQ(Visible(), "1 2 F1 4");
  ASSERT_TRUE(m_rows.DropRow(m_doc, 2, -1));    // the folder's tracks go to the top, in order
  EXPECT_EQ(Order(), "3 5 1 2 4");
  ASSERT_EQ(m_doc.UndoStepCount(), 1u);
  std::string name;
  m_doc.GetUndoStepName(0, name);
  EXPECT_EQ(name, kArrangeTracksStep);
  ASSERT_TRUE(m_doc.Undo());
  EXPECT_EQ(Order(), "1 2 3 4 5");
}

TEST_F(TrackRowsTest, DropTakesTheTargetsFolder) {
  SetFolder(2, 1);
  SetFolder(3, 1);
  Rebuild();                                    // 1 F1 4 5
  m_rows.EntryAtRow(1)->ToggleExpanded();       // 1 F1 2 3 4 5
  ASSERT_TRUE(m_rows.DropRow(m_doc, 5, 90));    // track 5 onto the folder: behind its last child
  EXPECT_EQ(Order(), "1 2 3 5 4");
  Rebuild();
  EXPECT_EQ(Visible(), "1 F1 2 3 5 4");
  ASSERT_TRUE(m_rows.DropRow(m_doc, 1, 9999));  // the folder below all rows: behind track 4
  EXPECT_EQ(Order(), "1 4 2 3 5");
}

TEST_F(TrackRowsTest, RefusedMoveLeavesTheSongAlone) {
  Rebuild();
  const auto before = song::test::SongBytes(m_doc);
  m_doc.SetTransportBits(song::kRecording);     // the song moves no track while recording
  EXPECT_FALSE(m_rows.DropRow(m_doc, 3, -1));
  m_doc.SetTransportBits(0);
  EXPECT_EQ(song::test::SongBytes(m_doc), before);
  EXPECT_EQ(m_doc.UndoStepCount(), 0u);
}

/// Hands every message of the song to the rows as the views do, inside the notification.
struct RowsFollowing final : song::ISongObserver {
  RowsFollowing(song::CVelmoDoc& doc, TrackRows& rows) : doc(doc), rows(rows) { doc.AddObserver(this); }
  ~RowsFollowing() override { doc.RemoveObserver(this); }
  void OnSongMessage(const tagMPMSG& message) override { rows.FollowTrackMessage(message); }
  song::CVelmoDoc& doc;
  TrackRows& rows;
};

TEST_F(TrackRowsTest, ATrackTheSongLetsGoLeavesTheRowsBeforeAnyRebuild) {
  SetFolder(2, 1);
  SetFolder(4, 1);
  Rebuild();
  m_rows.EntryAtRow(1)->ToggleExpanded();
  ASSERT_EQ(Visible(), "1 F1 2 4 3 5");
  RowsFollowing following(m_doc, m_rows);

  test::InStep(m_doc, [&] { ASSERT_TRUE(m_doc.DeleteTrack(Track(2))); });
  EXPECT_EQ(Visible(), "1 F1 4 3 5") << "the folder keeps its other track";
  test::InStep(m_doc, [&] { ASSERT_TRUE(m_doc.DeleteTrack(Track(3))); });  // "4"
  EXPECT_EQ(Visible(), "1 3 5") << "an emptied folder goes";

  // A moved track's row shows it at its new place until the rows are built again.
  song::Position moved = nullptr;
  test::InStep(m_doc, [&] { ASSERT_TRUE(moved = m_doc.MoveTrack(Track(1), Track(3))); });
  EXPECT_EQ(m_rows.RowOfTrack(moved), 0);
  EXPECT_EQ(Order(), "3 5 1");

  // A new song: not one row is left, and the kept-aside rows give no old height to a new track
  // that comes to stand where an old one stood.
  m_rows.ResizeRow(0, 40);
  m_rows.RequestRebuild();
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
    m_doc.DeleteAllTracks(false);
  }
  EXPECT_EQ(m_rows.VisibleRowCount(), 0);
  test::MakeTracks(m_doc, 2);
  m_rows.Rebuild(m_doc);
  EXPECT_EQ(Visible(), "1 2");
  EXPECT_EQ(m_rows.EntryAtRow(0)->Height(), kDefaultRowZoom * 10);

  // A song built again from its defaults (a read that failed) lets every old track go too.
  m_doc.RebuildSongState();
  EXPECT_EQ(m_rows.VisibleRowCount(), 0);
}

} // namespace
} // namespace views
