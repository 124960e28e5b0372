/*
 * Checks the event list through the calls a plug-in makes on it and by looking at its nodes
 * directly. Fixture gives three song notes and a phase that allows edits; Visible walks them as a
 * plug-in would, while PositionOf reads the nodes. An edit stays pending until FoldPending ends
 * the step, so tests compare the list before and after that call. Time conversion needs a document
 * connected to the fake player.
 */
#include "pluginhost/clients/CLockedEventList.h"
#include "player/client/COMPSDoc.h"
#include "pluginhost/clients/tests/FakePlayer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pluginclients;
using namespace pluginclients::test;

namespace {

// Port 3 and track 9 differ from the 1 and 0 the list writes on MPSetEvent, so a test can tell
// that they were replaced.
tagMPEVENT Note(LONGLONG time, BYTE note) {
  tagMPEVENT e{};
  e.eStatus = MPNOTE_ON;
  e.rtTime = time;
  e.eTimeFormat = MPTIME_MUSIC;
  e.byPost1 = note;
  e.byPost2 = 100;
  e.dwPortID = 3;
  e.dwTrackID = 9;
  return e;
}

/// A list of song notes 60@0, 62@480, 64@960 (handles 100, 101, 102).
struct Fixture {
  Fixture() {
    // Note 64 goes in before 62, so the order Visible reports comes from the list and not from the
    // calls.
    EXPECT_TRUE(list.AddSongEvent(100, Note(0, 60)));
    EXPECT_TRUE(list.AddSongEvent(102, Note(960, 64)));
    EXPECT_TRUE(list.AddSongEvent(101, Note(480, 62)));
    list.Window().stageFlags = 0x80;
  }
  /// Every visible note in walk order as note@time.
  std::vector<std::string> Visible() {
    std::vector<std::string> seen;
    DWORD position = 0, cursor = 0;
    tagMPEVENT e{};
    HRESULT hr = list.EventList()->MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK);
    // The end of the walk is S_OK with position 0; a failure also leaves the loop, and the check
    // of hr below tells the two apart.
    while (SUCCEEDED(hr) && position) {
      seen.push_back(std::to_string(e.byPost1) + "@" + std::to_string(e.rtTime));
      ClearMPEvent(e);
      hr = list.EventList()->MPGetNext(&position, &e, &cursor, MPEVENT_ALL_MASK);
    }
    EXPECT_EQ(hr, S_OK);
    return seen;
  }
  DWORD PositionOf(BYTE note) {
    // Reads the nodes and not the walk, so it also finds events that are hidden because they were
    // changed or deleted. 0 stands for not found.
    for (const CLockedEventList::Node& n : list.Nodes())
      if (n.Event().byPost1 == note) return n.number;
    return 0;
  }
  CLockedEventList list{nullptr};
};

using Seen = std::vector<std::string>;

} // namespace

TEST(CLockedEventList, WalksInTimeOrderAndEmptyListEndsAtOnce) {
  Fixture f;
  EXPECT_EQ(f.Visible(), (Seen{"60@0", "62@480", "64@960"}));
  // Backwards from the last node.
  DWORD position = 0, cursor = f.PositionOf(64);
  tagMPEVENT e{};
  // MPGetPrev yields the node the cursor names and then steps back, so the first call returns 64
  // itself and the second 62.
  ASSERT_EQ(f.list.EventList()->MPGetPrev(&position, &e, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(e.byPost1, 64);
  ASSERT_EQ(f.list.EventList()->MPGetPrev(&position, &e, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(e.byPost1, 62);
  // A type filter that nothing passes ends the walk.
  cursor = 0;
  ASSERT_EQ(f.list.EventList()->MPGetFirst(&position, &e, &cursor, MPPATCH), S_OK);
  EXPECT_EQ(position, 0u);

  CLockedEventList empty(nullptr);
  // Nonzero start values prove that the empty walk writes both back to 0.
  position = cursor = 5;
  EXPECT_EQ(empty.EventList()->MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(cursor, 0u);
}

TEST(CLockedEventList, AMovedEventKeepsItsPositionAndIsSkippedUntilTheStepEnds) {
  Fixture f;
  const DWORD first = f.PositionOf(60);
  tagMPEVENT moved = Note(700, 60);
  ASSERT_EQ(f.list.EventList()->MPSetEvent(first, &moved), S_OK);
  EXPECT_EQ(f.Visible(), (Seen{"62@480", "64@960"}));  // changed in this step: skipped
  // A position already changed in this step counts as gone until FoldPending, hence MPE_NO_ITEM
  // and not a second change.
  EXPECT_EQ(f.list.EventList()->MPSetEvent(first, &moved), MPE_NO_ITEM);
  f.list.FoldPending();
  EXPECT_EQ(f.Visible(), (Seen{"62@480", "60@700", "64@960"}));
  EXPECT_EQ(f.PositionOf(60), first);
  const CLockedEventList::Node& node = *std::next(f.list.Nodes().begin());
  EXPECT_EQ(node.songHandle, 100u);
  EXPECT_EQ(node.Committed(), pluginhost::kNodeChanged | pluginhost::kNodeMoved);
  // A set event takes the port and track of the list's mode 0.
  EXPECT_EQ(node.Event().dwPortID, 1u);
  EXPECT_EQ(node.Event().dwTrackID, 0u);
}

TEST(CLockedEventList, InsertsAfterEqualTimesAndDeletesByOrigin) {
  Fixture f;
  tagMPEVENT added = Note(480, 72);
  ASSERT_EQ(f.list.EventList()->MPInsertEvent(0, &added), S_OK);
  ASSERT_EQ(f.list.EventList()->MPDeleteEvent(f.PositionOf(64)), S_OK);
  f.list.FoldPending();
  EXPECT_EQ(f.Visible(), (Seen{"60@0", "62@480", "72@480"}));
  // The song event stays as a deleted node; an inserted one goes at once.
  EXPECT_EQ(f.list.Nodes().size(), 4u);
  // Four nodes for three visible notes: the deleted 64 stays because WriteUnit needs its song
  // handle to delete the event.
  EXPECT_EQ(f.list.Nodes().back().Committed(), pluginhost::kNodeDeleted);
  const DWORD inserted = f.PositionOf(72);
  EXPECT_FALSE(std::next(f.list.Nodes().begin(), 2)->songBacked);
  ASSERT_EQ(f.list.EventList()->MPDeleteEvent(inserted), S_OK);
  // No FoldPending is needed here: the count drops from 4 to 3 at once, as the song holds nothing
  // for this node.
  EXPECT_EQ(f.list.Nodes().size(), 3u);
  EXPECT_EQ(f.list.EventList()->MPDeleteEvent(inserted), MPE_NO_ITEM);
}

TEST(CLockedEventList, RefusesEditsInReadOnlyPhasesAndUnknownPositions) {
  // The case 0x40 | 0x80 shows that a read-only bit wins over the edit phase. In phase 0x80,
  // position 0 gives two different codes: E_INVALIDARG for a set and MPE_NO_ITEM for a delete.
  struct Case {
    DWORD phase;
    DWORD position;
    HRESULT set, remove;
  } cases[] = {
      {0x2, 1, E_FAIL, E_FAIL},
      {0x4, 1, E_FAIL, E_FAIL},
      {0x40 | 0x80, 1, E_FAIL, E_FAIL},
      {0x80, 0, E_INVALIDARG, MPE_NO_ITEM},
      {0x80, 777, MPE_NO_ITEM, MPE_NO_ITEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Fixture f;
    f.list.Window().stageFlags = c.phase;
    tagMPEVENT e = Note(10, 1);
    EXPECT_EQ(f.list.EventList()->MPSetEvent(c.position, &e), c.set);
    EXPECT_EQ(f.list.EventList()->MPDeleteEvent(c.position), c.remove);
    tagMPEVENT out{};
    // Position 1 is swapped for 999 so that each case reads a position the list does not have.
    EXPECT_EQ(f.list.EventList()->MPGetEvent(c.position == 1 ? 999 : c.position, &out, 0),
              E_INVALIDARG);
  }
}

TEST(CLockedEventList, ConvertsTimesThroughItsDocument) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  COMPSDoc doc;
  DWORD flags = 0;
  ASSERT_EQ(doc.GetInitialise()->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  CLockedEventList list(&doc);
  ASSERT_TRUE(list.AddSongEvent(1, Note(96, 60)));
  list.Window().timeFormat = MPTIME_REFERENCE;
  list.Window().stageFlags = 0x80;
  DWORD position = 0, cursor = 0;
  tagMPEVENT e{};
  ASSERT_EQ(list.EventList()->MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(e.rtTime, 960000);
  EXPECT_EQ(e.eTimeFormat, MPTIME_REFERENCE);
  // The window's format decides, not the event's own field, which Note sets to music time. The
  // fake player turns 96 ticks into 960000, or 10000 units a tick, so 20000 is stored as tick 2
  // and lands ahead of 96.
  tagMPEVENT added = Note(20000, 61);  // reference time in, ticks kept
  ASSERT_EQ(list.EventList()->MPInsertEvent(0, &added), S_OK);
  EXPECT_EQ(list.Nodes().front().Event().rtTime, 2);

  // Without a document only music time works.
  CLockedEventList bare(nullptr);
  ASSERT_TRUE(bare.AddSongEvent(1, Note(96, 60)));
  bare.Window().timeFormat = MPTIME_REFERENCE;
  EXPECT_EQ(bare.EventList()->MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK), E_FAIL);
}

TEST(CLockedEventList, DeepCopiesLongDataBothWays) {
  CLockedEventList list(nullptr);
  BYTE bytes[] = {0xF0, 0x43, 0xF7};
  tagMPEVENT sysex{};
  sysex.eStatus = MPSYS_EX1;
  sysex.eTimeFormat = MPTIME_MUSIC;
  sysex.dwSize = 3;
  sysex.pData = bytes;
  ASSERT_TRUE(list.AddSongEvent(5, sysex));
  // Two copies are checked: the list's own, made on adding, and the one MPGetEvent hands out,
  // which the caller clears.
  EXPECT_NE(list.Nodes().front().Event().pData, bytes);
  tagMPEVENT out{};
  ASSERT_EQ(list.EventList()->MPGetEvent(list.Nodes().front().number, &out, 0), S_OK);
  ASSERT_NE(out.pData, nullptr);
  EXPECT_NE(out.pData, list.Nodes().front().Event().pData);
  EXPECT_EQ(out.pData[1], 0x43);
  ClearMPEvent(out);
}

TEST(CLockedEventList, TakesNodesFromAnotherListInTimeOrder) {
  Fixture f;
  CLockedEventList input(nullptr);
  input.Window().stageFlags = 0x80;
  tagMPEVENT added = Note(480, 80);
  ASSERT_EQ(input.EventList()->MPInsertEvent(0, &added), S_OK);
  // Folding first commits the insertion, as CPluginWrapper::Process does before ApplyEdit moves
  // nodes.
  input.FoldPending();
  f.list.TakeNodesFrom(input);
  EXPECT_TRUE(input.IsEmpty());
  EXPECT_EQ(f.Visible(), (Seen{"60@0", "62@480", "80@480", "64@960"}));
  EXPECT_NE(f.PositionOf(80), 0u);
}
