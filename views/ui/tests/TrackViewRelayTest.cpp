// The track view following the song: a burst of changes is applied and painted once, and song
// changes reach the song's plug-ins through the song's player while the views' own messages
// stay with the views.
#include "views/ui/tests/TrackViewFixture.h"

#include "platform/qtwindow/WindowHandle.h"
#include "player/client/COMPSDoc.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "views/ui/CBlkDoc.h"

#include <QEvent>
#include <QScrollBar>

namespace views::test {
namespace {

/// Counts the pane's refresh messages and paints.
struct PaneEvents : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == qtwindow::MessageEvent::EventType() &&
        static_cast<qtwindow::MessageEvent*>(event)->message == kMsgBlockPaneRefresh)
      ++refreshes;
    return false;
  }
  int paints = 0;
  int refreshes = 0;
};

using TrackViewFollowing = TrackViewFixture;

TEST_F(TrackViewFollowing, TenChangesInOneBurstGiveOneRefreshAndOneRepaint) {
  PaneEvents counted;
  Pane().installEventFilter(&counted);
  Edit([&] {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(InsertBlock(1 + i % kTracks, i * 3840, i * 3840 + 1920, 0x00224466));
  });
  Settle();
  Pane().removeEventFilter(&counted);
  EXPECT_EQ(counted.refreshes, 1);
  EXPECT_EQ(counted.paints, 1);
  EXPECT_EQ(Pane().Refresh().Entries().GetCount(), 10u);
  EXPECT_EQ(PixelAt(Picture(), 9 * 60 + 10, Band(2).top + 5), 0x00224466u) << "the last block shows";
}

TEST_F(TrackViewFollowing, ANewTrackGetsARowAndItsBlocksABand) {
  Edit([&] {
    song::SongTrackInfo info;
    info.index = kTracks + 1;
    ASSERT_TRUE(doc.InsertTrack(info, true, 0));
  });
  Edit([&] { InsertBlock(kTracks + 1, 0, 3840, 0x00336699); });
  Settle();
  ASSERT_EQ(view->Rows().VisibleRowCount(), kTracks + 1);
  EXPECT_EQ(PixelAt(Picture(), 30, Band(kTracks + 1).top + 5), 0x00336699u);
}

TEST_F(TrackViewFollowing, ANewSongLeavesNoRowOfTheOldOneToPaintBeforeTheRefresh) {
  InsertBlock(1, 0, 3840, 0x00336699);
  Settle();
  {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    doc.DeleteAllTracks(false);
  }
  // A paint that comes before the posted refresh (a dialog's loop turning) reads the rows.
  EXPECT_EQ(view->Rows().VisibleRowCount(), 0);
  view->grab();
  MakeTracks(doc, 2);
  Settle();
  EXPECT_EQ(view->Rows().VisibleRowCount(), 2);
  EXPECT_NE(PixelAt(Picture(), 30, Band(1).top + 5), 0x00336699u) << "the old block is gone";
}

/// A client of the song's player standing for a plug-in: it records the notifications its
/// MPNotify receives.
struct RecordingClient final : pluginclients::COMPSDoc {
  void OnPlayerNotify(tagMPMSG* message) override { received.push_back(message->guidType); }
  std::vector<GUID> received;
};

TEST_F(TrackViewFollowing, SongChangesReachThePlugInsButTheViewsOwnMessagesDoNot) {
  view->hide();  // the relay needs no shown window
  pluginhost::CPluginManager* player = doc.PluginManager();
  ASSERT_NE(player, nullptr);
  pluginhost::CPluginTable entry(player);
  RecordingClient plugin;
  DWORD queueFlags = 0;
  ASSERT_TRUE(SUCCEEDED(plugin.GetInitialise()->MPConnect(player->GetUnknown(), entry.AsyncOutput(),
                                                           MPMODE_PLAY, 0, &queueFlags)));
  Edit([&] { InsertBlock(1, 0, 3840, 0x00123456); });
  tagMPMSG value = InitMPMsg();
  value.guidType = MPMSG_BLOCK_VALUE_CHANGED;
  doc.BroadcastMessage(value);
  view->Pane()->ForwardSnappedPosition(2);  // the eraser, by the block document's tool message
  Settle();
  plugin.Disconnect();

  EXPECT_TRUE(view->IsToolChecked(2)) << "the tool message reached the pane";
  ASSERT_FALSE(plugin.received.empty());
  for (const GUID& type : plugin.received) {
    EXPECT_NE(type, MPMSG_BLOCK_VALUE_CHANGED);
    EXPECT_NE(type, MPMSG_VIEW_INTERNAL);
  }
  EXPECT_EQ(plugin.received.front(), MPMSG_DATA_CHANGED);
}

TEST_F(TrackViewFollowing, ToolMessagesChooseTheirTools) {
  struct Case {
    DWORD code;
    int tool;
  };
  // 1 to 4 are tools 1 to 4, 6 the sixth (audition); anything else the arrow.
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{6, 5}, Case{5, 0}, Case{7, 0}}) {
    view->BlockDocument()->ViewSignal(static_cast<BYTE>(c.code));
    EXPECT_TRUE(view->IsToolChecked(c.tool)) << c.code;
  }
}

TEST_F(TrackViewFollowing, TheMasterSectionsQuestionsAreAnsweredInPanePixels) {
  CBlkDoc& blockDoc = *view->BlockDocument();
  EXPECT_EQ(blockDoc.AskViews(pluginclients::kMsgViewQueryA, 3840 * 2), 120) << "tick to x at zoom 64";
  EXPECT_EQ(blockDoc.AskViews(pluginclients::kMsgViewQueryB, 120), 3840 * 2) << "x to tick";
  Pane().ScrollContents(0, 0);
  Edit([&] { InsertBlock(1, 0, 3840 * 200, 0x00123456); });  // room to scroll
  Settle();
  view->UpdateHorizontalRange();
  blockDoc.ViewNotification(kScrollRight);  // the drag scroll, message 1125
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 20);
  EXPECT_EQ(view->HorizontalBar()->value(), 2) << "origin / 20, plus 1 when not 0";
}

} // namespace
} // namespace views::test
