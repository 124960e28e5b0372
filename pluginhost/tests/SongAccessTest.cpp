// The player's song access: a plug-in loaded by class id walks and edits the song, the lock
// rules, the cursors at the ends of the lists, the handles and the automatic undo steps.
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginhost/tests/SongFixture.h"
#include "pluginhost/tests/TestSongClientIds.h"
#include "player/TaskMemory.h"
#include "song/CExtData.h"
#include "song/PositionHandles.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

DWORD Handle(song::Position pos) { return song::PositionHandles::HandleOf(pos); }

// The name comes back in task memory that the caller has to free. A null name is read as an empty
// text.
std::string UndoName(IMPSongData& data) {
  LPOLESTR name = nullptr;
  EXPECT_EQ(data.MPGetUndoName(&name, FALSE), S_OK);
  const std::string text = name ? com::ToUtf8(name) : "";
  player::TaskFree(name);
  return text;
}

// A song with two blocks of four notes on each of tracks 1 and 2, 16 notes in all, and the
// manager's song interface to reach it. Track 0 is the master track and is not filled.
class SongAccessTest : public ::testing::Test {
 protected:
  SongAccessTest() {
    EXPECT_TRUE(FillSong(doc, 2, 2, 4));
    EXPECT_EQ(manager.QueryInterface(IMPSongData::kIid, song.PutVoid()), S_OK);
  }
  song::Position Track(int index) { return doc.FindTrackPosition(index); }
  song::Position Block(int track, int index) { return doc.FindBlockPosition(Track(track), index); }
  // Builds the id of a track, block or event from list indices; a part left at -1 gets handle 0.
  // An event index needs a block index with it. The shared hold lasts only for the lookup, and it
  // may nest inside an exclusive hold of the same thread, as the bodies passed to Exclusive() rely
  // on.
  tagMPID Id(int track, int block = -1, int event = -1) {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
    tagMPID id{Handle(Track(track)), 0, 0};
    if (block >= 0) id.dwBlockID = Handle(Block(track, block));
    if (event >= 0) id.dwEventID = Handle(doc.FindEventPosition(Track(track), Block(track, block), event));
    return id;
  }
  /// Runs `body` under an exclusive hold of the song taken as the program takes it (no step).
  void Exclusive(const std::function<void()>& body) {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    body();
  }

  // The order of these members matters: the document takes the services and the manager takes the
  // document, so each is built after what it uses and destroyed before it.
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  CPluginManager manager{&doc, 0};
  com::ComPtr<IMPSongData> song;
};

} // namespace

TEST_F(SongAccessTest, PluginWalksAndEditsTheSongAsOneUndoStep) {
  PluginHome home;
  ASSERT_TRUE(home.Registered());
  home.ListPlugin("Software\\Corvane\\Zolm\\Plugins", ClsidText(kClsidSongClient), 18, 0);
  FakeApplication app;
  app.enumerator = std::make_unique<CPluginEnumrater>();
  const POSITION entry = manager.OpenPluginByClsid(ClsidText(kClsidSongClient), false, false);
  ASSERT_NE(entry, nullptr);
  com::ComPtr<ITestSongClient> client;
  ASSERT_EQ(manager.Plugins().GetAt(entry)->Plugin()->QueryInterface(ITestSongClient::kIid,
                                                                     client.PutVoid()),
            S_OK);

  SongWalk walk{};
  ASSERT_EQ(client->WalkSong(&walk), S_OK);
  EXPECT_EQ(walk.tracks, doc.GetTrackCount());
  EXPECT_EQ(walk.blocks, 1u + 4u) << "the master block and two blocks on two tracks";
  EXPECT_EQ(walk.noteOns, 16u);
  EXPECT_EQ(walk.events, 16u + doc.GetEventCount(Track(0), Block(0, 0)));

  // The whole song as bytes, taken before any edit. It is compared twice: after the refused change
  // and after the undo.
  const std::vector<std::uint8_t> before = song::test::SongBytes(doc);
  const std::size_t steps = doc.UndoStepCount();
  EXPECT_EQ(client->DoubleVelocitiesUnlocked(), E_FAIL) << "no change without the lock";
  EXPECT_EQ(song::test::SongBytes(doc), before);

  DWORD changed = 0;
  HRESULT unlock = E_FAIL;
  ASSERT_EQ(client->DoubleVelocities(&changed, &unlock), S_OK);
  EXPECT_EQ(changed, 16u);
  // Unlocking reports that it closed an undo step. An exclusive hold under which nothing was
  // changed returns S_OK instead, as LockRules shows.
  EXPECT_EQ(unlock, MPS_EDIT_CLOSED);
  EXPECT_EQ(doc.UndoStepCount(), steps + 1) << "one step for every change";
  EXPECT_EQ(UndoName(*song), "Velocity x2");
  SongWalk doubled{};
  ASSERT_EQ(client->WalkSong(&doubled), S_OK);
  // FillSong gives velocities 41 to 44 on track 1 and 42 to 45 on track 2. The largest doubles to
  // 90, still below the MIDI limit of 127, so no clamping can spoil the exact factor of two.
  EXPECT_EQ(doubled.velocitySum, 2 * walk.velocitySum) << "velocities below 64 only";

  ASSERT_EQ(song->MPUndo(FALSE), S_OK);
  EXPECT_EQ(song::test::FirstDifference(song::test::SongBytes(doc), before), -1);
  // The manager belongs to the fixture and outlives the local application and plug-in home, so its
  // entries are removed while both still exist.
  manager.Plugins().RemoveAllEntries();
}

TEST_F(SongAccessTest, CursorsAtTheEndsOfTheLists) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  tagMPID id{};
  _MPTRACKINFO info{};
  DWORD cursor = 0;
  // The cursor names the item that the next call will return, not the one just returned: after
  // track 0 is delivered it already holds track 1.
  ASSERT_EQ(song->MPGetFirst(&id, MPDATA_TRACK, &info, &cursor, 31), S_OK);
  EXPECT_EQ(id.dwTrackID, Handle(Track(0)));
  EXPECT_EQ(cursor, Handle(Track(1)));
  const DWORD afterFirst = cursor;

  // Backwards from the first cursor: the item at the cursor, then the head, then the end.
  ASSERT_EQ(song->MPGetPrev(&id, MPDATA_TRACK, &info, &cursor, 31), S_OK);
  // Going backwards also returns the item at the cursor first. With the cursor on track 1 the call
  // delivers track 1, not track 0, and then steps the cursor back to track 0.
  EXPECT_EQ(id.dwTrackID, Handle(Track(1)));
  EXPECT_EQ(cursor, Handle(Track(0)));
  ASSERT_EQ(song->MPGetPrev(&id, MPDATA_TRACK, &info, &cursor, 31), S_OK);
  EXPECT_EQ(id.dwTrackID, Handle(Track(0)));
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(song->MPGetPrev(&id, MPDATA_TRACK, &info, &cursor, 31), MPE_NO_ITEM);

  // Forwards to the end: S_OK with id and cursor 0, then no item.
  cursor = afterFirst;
  // Starts at 1 because MPGetFirst has already delivered track 0.
  DWORD visited = 1;
  // The last track is delivered together with cursor 0, so the loop ends with its id still in
  // place and needs no extra call.
  while (cursor) {
    ASSERT_EQ(song->MPGetNext(&id, MPDATA_TRACK, &info, &cursor, 31), S_OK);
    ++visited;
  }
  EXPECT_EQ(visited, doc.GetTrackCount());
  EXPECT_EQ(id.dwTrackID, Handle(doc.GetLastTrackPosition()));
  cursor = afterFirst;
  // A filter that nothing after the first passes ends the walk with both 0.
  ASSERT_EQ(song->MPGetNext(&id, MPDATA_TRACK, &info, &cursor, 0x1), S_OK);
  EXPECT_EQ(id.dwTrackID, 0u);
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(song->MPGetNext(&id, MPDATA_TRACK, &info, &cursor, 31), MPE_NO_ITEM);

  // An empty block list: S_OK, handle and cursor 0.
  tagMPID empty = Id(5);
  _MPBLOCKINFO block{};
  // A value other than 0, so the check below proves that the call wrote the cursor.
  cursor = 99;
  ASSERT_EQ(song->MPGetFirst(&empty, MPDATA_BLOCK, &block, &cursor, 0x1F), S_OK);
  EXPECT_EQ(empty.dwBlockID, 0u);
  EXPECT_EQ(cursor, 0u);
}

TEST_F(SongAccessTest, SelectedFilterAndReadFlags) {
  // Has to happen before the shared hold below: changing the current track fails under the
  // caller's own shared hold, as SelectGoesToTheSong checks.
  doc.SetCurrentTrack(Track(2));
  // The exclusive hold ends with this call, before the shared one is taken for the reads.
  Exclusive([&] { doc.SelectBlock(Track(1), Block(1, 1)); });
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  tagMPID id{};
  _MPTRACKINFO track{};
  DWORD cursor = 0;
  ASSERT_EQ(song->MPGetFirst(&id, MPDATA_TRACK, &track, &cursor, 31 | MPFILTER_SELECTED), S_OK);
  EXPECT_EQ(id.dwTrackID, Handle(Track(2))) << "only the current track passes";
  EXPECT_EQ(track.dwFlags & 0x4, 0x4u);
  // No later track is the current one, so the walk ends with S_OK and a zero id rather than an
  // error.
  ASSERT_EQ(song->MPGetNext(&id, MPDATA_TRACK, &track, &cursor, 31 | MPFILTER_SELECTED), S_OK);
  EXPECT_EQ(id.dwTrackID, 0u);

  id = Id(1);
  _MPBLOCKINFO block{};
  ASSERT_EQ(song->MPGetFirst(&id, MPDATA_BLOCK, &block, &cursor,
                             0x8000001F | MPINFO_NAME | MPINFO_EXTDATA),
            S_OK);
  // The first block of the track is passed over, because only the second one was selected.
  EXPECT_EQ(id.dwBlockID, Handle(Block(1, 1)));
  // The second block starts one block length in, at 1 * 15360 ticks, and is 15360 ticks long.
  EXPECT_EQ(block.rtStart, kFixtureBlockTicks);
  EXPECT_EQ(block.rtLength, kFixtureBlockTicks);
  EXPECT_EQ(block.eTimeFormat, MPTIME_MUSIC);
  ASSERT_NE(block.pszName, nullptr);
  EXPECT_EQ(com::ToUtf8(block.pszName), doc.GetBlock(Track(1), Block(1, 1))->Info().name);
  // The name was allocated for this call, so the caller frees it.
  player::TaskFree(block.pszName);
  ASSERT_NE(block.pUnkExtData, nullptr);
  com::ComPtr<song::IBlockExtData> colour;
  ASSERT_EQ(block.pUnkExtData->QueryInterface(song::IBlockExtData::kIid, colour.PutVoid()), S_OK);
  std::uint32_t value = 0;
  colour->GetData(&value);
  // FillSong sets no colour, so this is what a block carries when none was given.
  EXPECT_EQ(value, 0xCDCDCDu);
  // The info structure holds a raw pointer with a reference that belongs to the caller. The ComPtr
  // above releases only the reference it got from QueryInterface.
  block.pUnkExtData->Release();

  tagMPID eventId = Id(1, 1, 2);
  tagMPEVENT event{};
  event.dwPortID = 7;
  ASSERT_EQ(song->MPGet(&eventId, MPDATA_EVENT, &event, 0), S_OK);
  EXPECT_EQ(event.eStatus, MPNOTE_ON);
  // Event 2 of 4 lies at 2 * 3840 = 7680 ticks. The block itself starts at 15360, which is not
  // added.
  EXPECT_EQ(event.rtTime, 2 * (kFixtureBlockTicks / 4)) << "time within its block";
  EXPECT_EQ(event.dwPortID, 7u) << "left as the caller had it";
  EXPECT_EQ(event.lLength, 120);
}

TEST_F(SongAccessTest, StaleAndForeignHandlesNameNothing) {
  song::CVelmoDoc other;
  tagMPID foreign{};
  {
    song::SongLockHold hold(other.Lock(), song::CSongLock::Shared);
    // This handle names a real track, but one in the other document.
    foreign.dwTrackID = Handle(other.FindTrackPosition(1));
  }
  // Taken while the event still exists; the deletion below turns it into a handle to nothing.
  tagMPID stale = Id(1, 0, 3);
  Exclusive([&] {
    ASSERT_TRUE(doc.BeginUndo("Delete"));
    ASSERT_TRUE(doc.DeleteEvent(Track(1), Block(1, 0), song::PositionHandles::Resolve(stale.dwEventID), false));
    doc.EndUndo(true);
  });
  const tagMPID block = Id(1, 0);
  // Both handles are live but sit in each other's fields, so a lookup must check the kind of item
  // as well as its existence.
  const tagMPID kindMixUp{block.dwBlockID, block.dwTrackID, 0};
  // Again both handles are live, but the block lies on track 1 and the id names track 2.
  const tagMPID otherTracksBlock{Id(2).dwTrackID, block.dwBlockID, 0};

  // Exclusive, because MPSet and MPDelete would return E_FAIL under a shared hold and hide the
  // result wanted here.
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  tagMPEVENT event{};
  _MPBLOCKINFO info{};
  struct Case {
    const char* what;
    tagMPID id;
    _MPDATA_TYPE type;
    void* info;
  } cases[] = {
      {"a track of another song", foreign, MPDATA_TRACK, &info},
      {"a deleted event", stale, MPDATA_EVENT, &event},
      {"a block handle as a track", kindMixUp, MPDATA_BLOCK, &info},
      {"a block of another track", otherTracksBlock, MPDATA_BLOCK, &info},
      {"garbage", {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF}, MPDATA_EVENT, &event},
      {"null", {0, 0, 0}, MPDATA_TRACK, &info},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(song->MPGet(&c.id, c.type, c.info, 0), MPE_NO_ITEM);
    EXPECT_EQ(song->MPSet(&c.id, c.type, c.info, 0x1), MPE_NO_ITEM);
    EXPECT_EQ(song->MPDelete(c.type, &c.id), MPE_NO_ITEM);
  }
  tagMPID destination = Id(2, 0);
  // Unlike the calls above, a move with an unknown source answers E_INVALIDARG.
  EXPECT_EQ(song->MPMove(MPDATA_EVENT, &stale, &destination, 0, MPTIME_MUSIC), E_INVALIDARG);
  // The cursor itself is the dead handle, so a walk cannot go on from an event deleted in the
  // meantime.
  DWORD cursor = stale.dwEventID;
  EXPECT_EQ(song->MPGetNext(&stale, MPDATA_EVENT, &event, &cursor, MPEVENT_ALL_MASK), MPE_NO_ITEM);
}

TEST_F(SongAccessTest, LockRules) {
  // Id() drops its own hold before it returns, so the calls below really run without a lock.
  tagMPID id = Id(1, 0, 0);
  tagMPEVENT event{};
  DWORD cursor = 0;
  EXPECT_EQ(song->MPGet(&id, MPDATA_EVENT, &event, 0), E_FAIL) << "reads need the lock";
  EXPECT_EQ(song->MPGetFirst(&id, MPDATA_EVENT, &event, &cursor, MPEVENT_ALL_MASK), E_FAIL);
  EXPECT_EQ(song->MPSelect(MPDATA_BLOCK, 0, 0x8000001F, nullptr, 0, 0, 0), E_FAIL);
  // An exclusive lock needs a name for its undo step; the shared lock below is taken with a null
  // one.
  EXPECT_EQ(song->MPLock(1, nullptr), E_POINTER);
  EXPECT_FALSE(doc.Lock().IsReadable()) << "no lock taken";
  EXPECT_EQ(song->MPLock(2, L"x"), E_INVALIDARG);
  EXPECT_EQ(song->MPUnlock(0), E_FAIL) << "nothing held";
  // The lock is checked first: the same call under an exclusive hold below gets as far as
  // E_NOTIMPL.
  EXPECT_EQ(song->MPReserved(0, 0, 0, 0, 0, 0), E_FAIL);

  ASSERT_EQ(song->MPLock(0, nullptr), S_OK);
  ASSERT_EQ(song->MPGet(&id, MPDATA_EVENT, &event, 0), S_OK);
  EXPECT_EQ(song->MPSet(&id, MPDATA_EVENT, &event, 0), E_FAIL) << "a shared hold changes nothing";
  EXPECT_EQ(song->MPInsert(&id, MPDATA_EVENT, &event), E_FAIL);
  EXPECT_EQ(song->MPDelete(MPDATA_EVENT, &id), E_FAIL);
  EXPECT_EQ(song->MPGet(&id, static_cast<_MPDATA_TYPE>(4), &event, 0), E_INVALIDARG);
  // A hold belongs to the thread that took it. Joining at once keeps this thread's hold in place
  // during the attempt, and the check after it finds the song still readable.
  std::thread([&] {
    EXPECT_EQ(song->MPUnlock(0), E_FAIL) << "another thread's hold is not released";
  }).join();
  EXPECT_TRUE(doc.Lock().IsReadable());
  EXPECT_EQ(song->MPUnlock(0), S_OK) << "a shared hold closes no step";
  EXPECT_FALSE(doc.Lock().IsReadable());

  ASSERT_EQ(song->MPLock(1, L"Edit"), S_OK);
  EXPECT_EQ(song->MPReserved(0, 0, 0, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(song->MPMove(MPDATA_TRACK, &id, &id, 0, MPTIME_MUSIC), E_INVALIDARG);
  // Source and destination are the same track, which alone would give MPE_NO_ITEM. E_FAIL shows
  // that the time format is looked at before that.
  EXPECT_EQ(song->MPMove(MPDATA_BLOCK, &id, &id, 0, MPTIME_SAMPLES), E_FAIL)
      << "a time that cannot be converted";
  // Every call under this hold failed, so there is no step to close and the result is a plain
  // S_OK.
  EXPECT_EQ(song->MPUnlock(1), S_OK);
  EXPECT_FALSE(doc.Lock().IsReadable());
  // Clears the event that the successful MPGet above filled.
  ClearMPEvent(event);
}

TEST_F(SongAccessTest, ChangesUnderAnExclusiveHoldGetTheirOwnSteps) {
  song::test::MessageLog log;
  doc.AddObserver(&log);
  tagMPEVENT note{};
  note.eStatus = MPNOTE_ON;
  note.byPost1 = 64;
  note.byPost2 = 90;
  note.lLength = 240;
  note.rtTime = 100;
  tagMPID inserted{};
  tagMPID movedBlock{};
  // The cases run in table order and build on each other: the first stores the new event's id in
  // `inserted` for the set and the move, and the block cases share `movedBlock` in the same way.
  // Ids are looked up inside the lambdas, when a case runs, since earlier cases change the lists.
  struct Case {
    const char* step;
    std::function<HRESULT()> change;
  } cases[] = {
      {"Insert Event", [&] { inserted = Id(1, 0); return song->MPInsert(&inserted, MPDATA_EVENT, &note); }},
      {"Set Event", [&] { note.byPost2 = 91; return song->MPSet(&inserted, MPDATA_EVENT, &note, 0); }},
      {"Move Event", [&] { tagMPID to = Id(2, 0); return song->MPMove(MPDATA_EVENT, &inserted, &to, 0, MPTIME_MUSIC); }},
      {"Delete Event", [&] { tagMPID e = Id(1, 0, 0); return song->MPDelete(MPDATA_EVENT, &e); }},
      {"Insert Block", [&] {
         _MPBLOCKINFO b{};
         b.dwKind = 2;
         b.rtStart = 3 * kFixtureBlockTicks;
         b.rtLength = 960;
         // Only the track is given; the insert fills in the handle of the new block, which the
         // next two cases use.
         movedBlock = Id(3);
         return song->MPInsert(&movedBlock, MPDATA_BLOCK, &b);
       }},
      {"Set Block", [&] {
         _MPBLOCKINFO b{};
         b.rtStart = 4 * kFixtureBlockTicks;
         return song->MPSet(&movedBlock, MPDATA_BLOCK, &b, 0x10);
       }},
      {"Move Block", [&] { tagMPID to = Id(4); return song->MPMove(MPDATA_BLOCK, &movedBlock, &to, 0, MPTIME_MUSIC); }},
      {"Delete Block", [&] { tagMPID b = Id(2, 1); return song->MPDelete(MPDATA_BLOCK, &b); }},
      {"Insert Track", [&] {
         _MPTRACKINFO t{};
         t.dwKind = 2;
         // The track number stays 0, which puts the new track right after the master track. Every
         // later track moves up by one, so the indices in the two cases below count in the longer
         // list.
         t.dwPortID = 1;
         tagMPID id{};
         return song->MPInsert(&id, MPDATA_TRACK, &t);
       }},
      {"Set Track", [&] {
         tagMPID id = Id(5);
         _MPTRACKINFO t{};
         t.dwTrackNumber = 7;
         return song->MPSet(&id, MPDATA_TRACK, &t, 0x100);
       }},
      {"Delete Track", [&] { tagMPID id = Id(9); return song->MPDelete(MPDATA_TRACK, &id); }},
  };
  const std::vector<std::uint8_t> before = song::test::SongBytes(doc);
  // This hold is taken directly and not through MPLock, so no named step is open and each change
  // has to open and close its own.
  Exclusive([&] {
    for (Case& c : cases) {
      SCOPED_TRACE(c.step);
      const std::size_t steps = doc.UndoStepCount();
      EXPECT_EQ(c.change(), S_OK);
      EXPECT_EQ(doc.UndoStepCount(), steps + 1);
      EXPECT_EQ(UndoName(*song), c.step);
      EXPECT_EQ(doc.UndoDepth(), 0) << "the automatic step is closed";
    }
  });
  // One undo for each case, made after the exclusive hold has ended.
  for (std::size_t i = 0; i < std::size(cases); ++i) ASSERT_EQ(song->MPUndo(FALSE), S_OK);
  EXPECT_EQ(song::test::FirstDifference(song::test::SongBytes(doc), before), -1)
      << "undoing every step gives the song back";
  // The log is a local while the document lives in the fixture, so it is taken off before it goes
  // out of scope.
  doc.RemoveObserver(&log);
}

TEST_F(SongAccessTest, SetInsertAndMoveDetails) {
  song::test::MessageLog log;
  doc.AddObserver(&log);
  Exclusive([&] {
    // Selection only: one message with flags 0x18000, no step.
    tagMPID id = Id(1, 0, 1);
    tagMPEVENT event{};
    event.dwState = MPSTATE_SELECTED;
    const std::size_t steps = doc.UndoStepCount();
    // Drops earlier messages, so that the count below covers this one call.
    log.messages.clear();
    ASSERT_EQ(song->MPSet(&id, MPDATA_EVENT, &event, MPMASK_SELECTION), S_OK);
    EXPECT_TRUE(doc.IsEventSelected(song::PositionHandles::Resolve(id.dwEventID)));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].dwFlags, 0x18000u);
    EXPECT_EQ(log.messages[0].SrcId.dwEventID, id.dwEventID);
    EXPECT_EQ(doc.UndoStepCount(), steps);

    // A new name alone opens no step of its own.
    tagMPID track = Id(3);
    _MPTRACKINFO info{};
    info.dwTrackNumber = 3;
    // The structure wants a writable pointer, but the text is a literal: the host may read it, not
    // change or free it.
    info.pszName = const_cast<OLECHAR*>(L"Bass");
    ASSERT_EQ(song->MPSet(&track, MPDATA_TRACK, &info, 0x200), S_OK);
    EXPECT_EQ(doc.GetTrack(Track(3))->Info().name, "Bass");
    EXPECT_EQ(doc.UndoStepCount(), steps);

    // Track number 0 goes right after the master track.
    _MPTRACKINFO fresh{};
    fresh.dwKind = 2;
    fresh.pszName = const_cast<OLECHAR*>(L"New");
    tagMPID freshId{};
    ASSERT_EQ(song->MPInsert(&freshId, MPDATA_TRACK, &fresh), S_OK);
    // The insert shifts the filled tracks from 1 and 2 to 2 and 3. From here on Id(2, ...) names
    // the former track 1.
    EXPECT_EQ(freshId.dwTrackID, Handle(Track(1)));
    EXPECT_EQ(doc.GetTrack(Track(1))->Info().name, "New");

    // Moves to the own track or block.
    tagMPID block = Id(2, 0);
    tagMPID sameTrack = Id(2);
    EXPECT_EQ(song->MPMove(MPDATA_BLOCK, &block, &sameTrack, 0, MPTIME_MUSIC), MPE_NO_ITEM);
    tagMPID e = Id(2, 0, 0);
    tagMPID sameBlock = Id(2, 0);
    // The two kinds differ: a block moved to its own track gives MPE_NO_ITEM, an event moved to
    // its own block gives E_INVALIDARG.
    EXPECT_EQ(song->MPMove(MPDATA_EVENT, &e, &sameBlock, 0, MPTIME_MUSIC), E_INVALIDARG);

    // The extension object is consumed.
    auto* ext = new song::CEventExtData;
    ext->AddRef();
    // Two references: one is handed over with the event and used up by MPSet, the other is the
    // test's own. The final Release returning 0 shows that the song kept none.
    ext->AddRef();
    tagMPEVENT withExt{};
    withExt.eStatus = MPCNTRL_CHNG;
    withExt.byPost1 = 7;
    withExt.pUnkExtData = ext;
    tagMPID target = Id(2, 0, 1);
    ASSERT_EQ(song->MPSet(&target, MPDATA_EVENT, &withExt, 0x2), S_OK);
    EXPECT_EQ(ext->Release(), 0u) << "the host released the caller's reference once";

    // A type the contract does not carry.
    tagMPEVENT null{};
    null.eStatus = MPNULL;
    EXPECT_EQ(song->MPInsert(&sameBlock, MPDATA_EVENT, &null), E_FAIL);
  });
  doc.RemoveObserver(&log);
}

TEST_F(SongAccessTest, AnEventMoveWhoseDeleteFailsLeavesNoCopy) {
  // The tempo event at tick 0 of the master block cannot be deleted.
  Exclusive([&] {
    tagMPID tempo = Id(0, 0, 0);
    tagMPEVENT event{};
    // Makes sure the event exists and can be read, so the failing move below is not simply a bad
    // id.
    ASSERT_EQ(song->MPGet(&tempo, MPDATA_EVENT, &event, 0), S_OK);
    ClearMPEvent(event);
    tagMPID destination = Id(1, 0);
    const std::size_t before = doc.GetEventCount(Track(1), Block(1, 0));
    const std::size_t master = doc.GetEventCount(Track(0), Block(0, 0));
    // A move puts a copy in the destination and then deletes the source. When the delete fails the
    // copy must go again, so both event counts have to stay as they were.
    EXPECT_EQ(song->MPMove(MPDATA_EVENT, &tempo, &destination, 0, MPTIME_MUSIC), E_FAIL);
    EXPECT_EQ(doc.GetEventCount(Track(1), Block(1, 0)), before);
    EXPECT_EQ(doc.GetEventCount(Track(0), Block(0, 0)), master);
  });
}

TEST_F(SongAccessTest, SelectGoesToTheSong) {
  song::test::MessageLog log;
  doc.AddObserver(&log);
  // A shared hold is enough for selecting blocks and events.
  ASSERT_EQ(song->MPLock(0, nullptr), S_OK);
  tagMPID block = Id(1, 1);
  ASSERT_EQ(song->MPSelect(MPDATA_BLOCK, 0, 0x8000001F, &block, 0, 0, 0), S_OK);
  EXPECT_TRUE(doc.IsBlockSelected(Block(1, 1)));
  ASSERT_FALSE(log.messages.empty());
  EXPECT_EQ(log.messages.back().guidType, MPMSG_SELECTION_CHANGED);
  EXPECT_EQ(log.messages.back().SrcId.dwBlockID, block.dwBlockID);
  ASSERT_EQ(song->MPSelect(MPDATA_BLOCK, 1, 0x80000000 | MPNOTE_ON, &block, 0, 0, 0), S_OK);
  // The block filter now asks for note-ons, so the four notes that FillSong put in this block are
  // selected.
  EXPECT_EQ(doc.EventSelection().size(), 4u);
  tagMPID stale{0xDEADBEEF, 0, 0};
  EXPECT_EQ(song->MPSelect(MPDATA_BLOCK, 0, 0x8000001F, &stale, 0, 0, 0), MPE_NO_ITEM);
  EXPECT_EQ(song->MPSelect(MPDATA_TRACK, 0, 0x80000000, &block, 0, 0, 0), E_FAIL)
      << "changing the current track under the caller's own shared hold";
  EXPECT_EQ(song->MPUnlock(0), S_OK);
  doc.RemoveObserver(&log);
}
