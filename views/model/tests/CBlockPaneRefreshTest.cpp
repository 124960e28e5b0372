/*
 * Drives the block pane's refresh with real song edits and checks what it queues, repaints and
 * keeps in its entry list. An edit's messages reach the pane through the relay; the pane queues
 * the change and asks the host once for a posted refresh. No message loop runs here, so the tests
 * call ApplyQueue themselves where the posted refresh would arrive. The fake host records posts,
 * repaints and tool choices. Block value messages and tool messages are handed to the pane
 * directly, without an edit.
 */
#include "views/model/CBlockPaneRefresh.h"

#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"
#include "song/tests/SongTestSupport.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/model/CTimeLine.h"
#include "views/model/PaneRect.h"
#include "views/model/TrackRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace views {
namespace {

using song::Position;

struct FakeHost : IBlockPaneHost {
  // The comma operator counts the attempt first and then returns postWorks, so failed posts are
  // counted too.
  bool PostRefresh() override { return ++posts, postWorks; }
  void Repaint(const RECT& area) override { repaints.push_back(area); }
  void UpdateHorizontalRange() override { ++rangeUpdates; }
  void SelectTool(DWORD code) override { tools.push_back(code); }
  int posts = 0;
  bool postWorks = true;
  std::vector<RECT> repaints;
  int rangeUpdates = 0;
  std::vector<DWORD> tools;
};

// Hands every song message to the pane, as the track view relays them.
struct Relay : song::ISongObserver {
  explicit Relay(CBlockPaneRefresh& pane) : pane(pane) {}
  void OnSongMessage(const tagMPMSG& m) override { pane.OnSongChanged(m); }
  CBlockPaneRefresh& pane;
};

// Three MIDI tracks; track 1 holds a block at 0-1920 and a link to it at 3840 on track 2.
class RefreshTest : public ::testing::Test {
 public:
  void SetUp() override {
    test::MakeTracks(m_doc, 3);
    Edit([&] {
      m_block = Insert(1, 0, 1920);
      song::SongBlockInfo link;
      link.kind = song::kBlockKindLink;
      link.start = 3840;
      link.end = 5760;
      link.linkTrack = Track(1);
      link.linkBlock = m_block;
      m_link = m_doc.InsertBlock(Track(2), link, true, 0);
      ASSERT_TRUE(m_link);
    });
    m_rows.RequestRebuild();
    m_rows.Rebuild(m_doc);
    m_line.SetTicksPerPixel(64);
    m_pane.SetClientSize(2000, 1000);
    // ChangeCases runs SetUp again on the same fixture, when the pane still holds the previous
    // case's entries.
    m_pane.Entries().RemoveAllAndDelete();
    m_pane.RebuildAll();
    // The relay is attached only now, so the edits that build the song queue nothing and the tests
    // start with an empty queue.
    m_doc.AddObserver(&m_relay);
    // Drops whatever the host recorded during the rebuild. The pane keeps using this same object,
    // so it is assigned to and not replaced.
    m_host = FakeHost{};
  }
  // Members are destroyed in reverse order, the relay before the document, so the document must
  // let go of it first.
  void TearDown() override { m_doc.RemoveObserver(&m_relay); }
  void Edit(const std::function<void()>& change) { test::InStep(m_doc, change); }
  Position Track(int index) { return m_doc.FindTrackPosition(index); }
  Position Insert(int track, std::int32_t start, std::int32_t end) {
    song::SongBlockInfo info;
    info.start = start;
    info.end = end;
    return m_doc.InsertBlock(Track(track), info, true, 0);
  }
  // The entries as "track:start[L]" in list order.
  std::string Entries() {
    // The index is looked up from the entry's track position at the time of the call, so a moved
    // track shows under its new number.
    std::string out;
    for (const auto& e : m_pane.Entries().Elements()) {
      std::int32_t index = -1;
      m_doc.GetTrackIndex(e->track, index);
      out += (out.empty() ? "" : " ") + std::to_string(index) + ":" + std::to_string(e->info.start) +
             (e->IsLink() ? "L" : "");
    }
    return out;
  }

  // The order of these members matters: the pane is built from the four above it and the relay
  // from the pane.
  song::CVelmoDoc m_doc;
  TrackRows m_rows;
  CTimeLine m_line;
  FakeHost m_host;
  CBlockPaneRefresh m_pane{m_doc, m_rows, m_line, m_host};
  Relay m_relay{m_pane};
  Position m_block = nullptr;
  Position m_link = nullptr;
};

TEST_F(RefreshTest, ABurstIsAppliedAndPaintedOnce) {
  ASSERT_EQ(Entries(), "1:0 2:3840L");
  Edit([&] {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Insert(3, 1920 * i, 1920 * i + 960));
  });
  // Ten inserts make one post, because no further refresh is requested while one is outstanding.
  // Nothing is painted before ApplyQueue, which also lets the next change post again.
  EXPECT_EQ(m_host.posts, 1);
  EXPECT_TRUE(m_host.repaints.empty());
  m_pane.ApplyQueue();
  EXPECT_EQ(m_host.repaints.size(), 1u);
  EXPECT_EQ(m_pane.Entries().GetCount(), 12u);
  EXPECT_TRUE(m_pane.Queue().IsEmpty());
  // The next change posts again.
  Edit([&] { ASSERT_TRUE(Insert(3, 40000, 41000)); });
  EXPECT_EQ(m_host.posts, 2);
}

TEST_F(RefreshTest, ChangeCases) {
  struct Case {
    const char* what;
    std::function<void(RefreshTest&)> change;
    const char* entries;  // after the refresh
  };
  const Case cases[] = {
      {"a block inserted and deleted before the refresh leaves nothing",
       [](RefreshTest& t) {
         // The delete takes the queued insert back, so the queue is empty even before ApplyQueue
         // runs.
         Position b = nullptr;
         t.Edit([&] { b = t.Insert(3, 7680, 9600); });
         t.Edit([&] { ASSERT_TRUE(t.m_doc.DeleteBlock(t.Track(3), b)); });
         EXPECT_TRUE(t.m_pane.Queue().IsEmpty());
       },
       "1:0 2:3840L"},
      {"a normal block moved to another track takes its links along",
       [](RefreshTest& t) {
         t.Edit([&] { ASSERT_TRUE(t.m_doc.MoveBlock(t.Track(1), t.m_block, t.Track(3), 960)); });
         EXPECT_EQ(t.m_pane.Entries().GetCount(), 0u);  // dropped until the refresh
       },
       "3:960 2:3840L"},
      {"a link renamed keeps its entry",
       [](RefreshTest& t) {
         // Comparing addresses shows that the entry object itself survives; an equal entry made
         // anew would fail.
         const CEventRef* before = &*t.m_pane.Entries().Elements().back();
         song::SongBlockInfo info;
         t.m_doc.GetBlockInfo(t.Track(2), t.m_link, info);
         info.name = "Chorus";
         t.Edit([&] { ASSERT_TRUE(t.m_doc.SetBlockInfo(t.Track(2), t.m_link, info, false)); });
         EXPECT_EQ(&*t.m_pane.Entries().Elements().back(), before);
       },
       "1:0 2:3840L"},
      {"a track moved keeps its entries under its new position",
       [](RefreshTest& t) {
         const CEventRef* before = &*t.m_pane.Entries().Elements().front();
         // Track 1 goes to place 3 and the former track 2 moves up to 1, hence 1:3840L for the
         // link. The kept entry must refer to the track at its new position.
         t.Edit([&] { ASSERT_TRUE(t.m_doc.MoveTrack(t.Track(1), t.Track(3))); });
         EXPECT_EQ(&*t.m_pane.Entries().Elements().front(), before);
         EXPECT_EQ(before->track, t.Track(3));
       },
       "3:0 1:3840L"},
      {"a deleted track takes its blocks' entries",
       [](RefreshTest& t) { t.Edit([&] { ASSERT_TRUE(t.m_doc.DeleteTrack(t.Track(2))); }); },
       "1:0"},
      {"an event inserted into a block shown twice repaints both and keeps the entries",
       [](RefreshTest& t) {
         auto note = song::test::EventBuilder::Note(0, 60, 100);
         // A link shows its target's events, so an event put into the target makes the stored draw
         // start of both blocks stale. The queue is applied inside this case because the draw
         // starts are checked after the refresh.
         t.m_pane.SetDrawStart(t.m_block, {});
         t.m_pane.SetDrawStart(t.m_link, {});
         t.Edit([&] { ASSERT_TRUE(t.m_doc.InsertEvent(t.Track(1), t.m_block, note.Record(), false, 0)); });
         t.m_pane.ApplyQueue();
         EXPECT_EQ(t.m_pane.FindDrawStart(t.m_block), nullptr);
         EXPECT_EQ(t.m_pane.FindDrawStart(t.m_link), nullptr);
       },
       "1:0 2:3840L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh song. TearDown comes first so that SetUp's edits do not reach the
    // pane and the relay is not attached twice; the framework's own TearDown pairs with the last
    // SetUp.
    TearDown();
    SetUp();
    c.change(*this);
    m_pane.ApplyQueue();
    m_rows.RequestRebuild();
    m_rows.Rebuild(m_doc);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_TRUE(m_pane.Queue().IsEmpty());
  }
}

TEST_F(RefreshTest, BlockValueRepaintsAtOnceOnlyWithBit31) {
  tagMPMSG m{};
  m.guidType = MPMSG_BLOCK_VALUE_CHANGED;
  {
    // Handles are taken under the song's shared lock, which is released again before the pane gets
    // the message.
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m.SrcId = {song::PositionHandles::HandleOf(Track(1)), song::PositionHandles::HandleOf(m_block), 0};
  }
  m_pane.OnSongChanged(m);
  EXPECT_TRUE(m_host.repaints.empty());
  EXPECT_FALSE(IsEmptyRect(m_pane.PendingArea()));
  // Without this bit the area is only remembered as pending. With it the pane paints at once and
  // clears the pending area, so a later refresh does not paint it again.
  m.dwFlags = 0x80000000;
  m_pane.OnSongChanged(m);
  ASSERT_EQ(m_host.repaints.size(), 1u);
  // Track 1's row (0-80) from x 0 to 1920 / 64 = 30, one pixel wider, clamped to the client.
  const RECT& r = m_host.repaints[0];
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 31, 81}));
  EXPECT_TRUE(IsEmptyRect(m_pane.PendingArea()));
}

TEST_F(RefreshTest, ToolMessageSelectsAndAFailedPostRetries) {
  tagMPMSG tool{};
  tool.guidType = MPMSG_VIEW_INTERNAL;
  tool.dwValue = 6;
  m_pane.OnSongChanged(tool);
  EXPECT_EQ(m_host.tools, (std::vector<DWORD>{6}));
  m_host.postWorks = false;
  Edit([&] { ASSERT_TRUE(Insert(3, 0, 960)); });
  // A failed post must not count as outstanding, or no later change would ask again. The first
  // block's change stays queued meanwhile, so the one refresh after the second insert shows both
  // blocks.
  EXPECT_FALSE(m_pane.RefreshPosted());
  m_host.postWorks = true;
  Edit([&] { ASSERT_TRUE(Insert(3, 3840, 4800)); });
  EXPECT_TRUE(m_pane.RefreshPosted());
  m_pane.ApplyQueue();
  EXPECT_EQ(Entries(), "1:0 2:3840L 3:0 3:3840");
}

} // namespace
} // namespace views
