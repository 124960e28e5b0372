// The song operations of CExtDoc and CMPLockScope against a fake player.
#include "platform/com/TaskMemory.h"
#include "pluginsdk/CExtDoc.h"
#include "pluginsdk/CMPLockScope.h"
#include "pluginsdk/tests/FakePlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace pluginsdktest {

namespace {

// Checks that CExtDoc turns its song calls into the right player calls and treats results
// consistently: on failure, read results are cleared while identifiers of writes keep their value.
// FakePlayer supplies the other side: a test sets its answer, runs an operation and inspects the
// recorded calls. Connected joins document and player for the length of a test, while the
// unconnected test uses a bare document. The CMPLockScope test counts unlocks and references on
// the same kind of fake.
class SongAccessDoc final : public pluginsdk::CExtDoc {};

struct Connected {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<SongAccessDoc> doc = com::MakeObject<SongAccessDoc>();
  Connected() {
    DWORD flags = 0;
    EXPECT_EQ(doc->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
  // Disconnects while document and player are both still alive; the members are released
  // afterwards, the document first.
  ~Connected() { doc->MPDisconnect(); }
};

// Compares the whole object, padding included, so a record must be cleared or filled as one piece
// of memory to pass.
template <class T>
bool AllBytes(const T& record, BYTE value) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i)
    if (bytes[i] != value) return false;
  return true;
}

/// Whether the record that a read of kind `record` fills holds `value` in every byte.
bool RecordIs(int record, const _MPTRACKINFO& track, const _MPBLOCKINFO& block,
              const tagMPEVENT& event, BYTE value) {
  // Looks just at the record the operation fills; the other two are left out of the comparison.
  if (record == 0) return AllBytes(track, value);
  if (record == 1) return AllBytes(block, value);
  return AllBytes(event, value);
}

/// One read operation, run on `doc`, filling the records it is handed.
struct ReadCase {
  const char* name;
  std::function<bool(pluginsdk::CExtDoc&, _MPTRACKINFO&, _MPBLOCKINFO&, tagMPEVENT&)> run;
  int record;  ///< 0 track, 1 block, 2 event
};

// Covers four reads for each of three record kinds, addressing track 1, block 2 and event 3. Each
// lambda sets up its own identifier, because a successful read overwrites it and a second run must
// start from the same place.
std::vector<ReadCase> ReadCases() {
  DWORD* noCursor = nullptr;
  return {
      {"GetFirstTrk", [=](auto& d, auto& t, auto&, auto&) { DWORD id = 0; return d.GetFirstTrk(id, t, noCursor, 0); }, 0},
      {"GetNextTrk", [=](auto& d, auto& t, auto&, auto&) { DWORD id = 1; return d.GetNextTrk(id, t, noCursor, 0); }, 0},
      {"GetPrevTrk", [=](auto& d, auto& t, auto&, auto&) { DWORD id = 1; return d.GetPrevTrk(id, t, noCursor, 0); }, 0},
      {"GetTrk", [](auto& d, auto& t, auto&, auto&) { return d.GetTrk(1, t, 0); }, 0},
      {"GetFirstBlk", [=](auto& d, auto&, auto& b, auto&) { DWORD id = 0; return d.GetFirstBlk(1, id, b, noCursor, 0); }, 1},
      {"GetNextBlk", [=](auto& d, auto&, auto& b, auto&) { DWORD id = 2; return d.GetNextBlk(1, id, b, noCursor, 0); }, 1},
      {"GetPrevBlk", [=](auto& d, auto&, auto& b, auto&) { DWORD id = 2; return d.GetPrevBlk(1, id, b, noCursor, 0); }, 1},
      {"GetBlk", [](auto& d, auto&, auto& b, auto&) { return d.GetBlk(1, 2, b, 0); }, 1},
      {"GetFirstEvnt", [=](auto& d, auto&, auto&, auto& e) { DWORD id = 0; return d.GetFirstEvnt(1, 2, id, e, noCursor, 0); }, 2},
      {"GetNextEvnt", [=](auto& d, auto&, auto&, auto& e) { DWORD id = 3; return d.GetNextEvnt(1, 2, id, e, noCursor, 0); }, 2},
      {"GetPrevEvnt", [=](auto& d, auto&, auto&, auto& e) { DWORD id = 3; return d.GetPrevEvnt(1, 2, id, e, noCursor, 0); }, 2},
      {"GetEvnt", [](auto& d, auto&, auto&, auto& e) { return d.GetEvnt(1, 2, 3, e, 0); }, 2},
  };
}

} // namespace

TEST(CExtDocSong, EveryOperationFailsUnconnectedWithClearedRecords) {
  com::ComPtr<SongAccessDoc> doc = com::MakeObject<SongAccessDoc>();
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    _MPTRACKINFO track;
    _MPBLOCKINFO block;
    tagMPEVENT event;
    // A pattern other than zero separates a record that was cleared from one that was never
    // touched.
    std::memset(&track, 0xCC, sizeof track);
    std::memset(&block, 0xCC, sizeof block);
    std::memset(&event, 0xCC, sizeof event);
    EXPECT_FALSE(c.run(*doc, track, block, event));
    EXPECT_TRUE(RecordIs(c.record, track, block, event, 0));
  }
  DWORD id = 9;
  EXPECT_FALSE(doc->SetTrk(id, _MPTRACKINFO{}, 0));
  EXPECT_FALSE(doc->InsertTrk(id, _MPTRACKINFO{}));
  EXPECT_FALSE(doc->DeleteTrk(id));
  EXPECT_FALSE(doc->SetBlk(1, id, _MPBLOCKINFO{}, 0));
  EXPECT_FALSE(doc->InsertBlk(1, id, _MPBLOCKINFO{}));
  EXPECT_FALSE(doc->DeleteBlk(1, id));
  EXPECT_FALSE(doc->SetEvnt(1, 2, id, tagMPEVENT{}, 0));
  EXPECT_FALSE(doc->InsertEvnt(1, 2, tagMPEVENT{}, &id));
  EXPECT_FALSE(doc->DeleteEvnt(1, 2, id));
  EXPECT_EQ(id, 9u) << "identifiers of failed writes keep their values";

  // Starting values are nonzero for the same reason: a result of 0 proves that the failing call
  // wrote it.
  DWORD measure = 5, beat = 5, tick = 5, resolution = 5, flags = 5;
  LONGLONG time = 5;
  LONG ms = 5;
  EXPECT_FALSE(doc->TimeToMeasure(0, measure, beat, tick));
  EXPECT_EQ(measure + beat + tick, 0u);
  EXPECT_FALSE(doc->MeasureToTime(1, 1, 0, time));
  EXPECT_FALSE(doc->MusicToReference(0, time));
  EXPECT_FALSE(doc->ReferenceToMusic(0, time));
  EXPECT_FALSE(doc->MusicTimeToMs(0, ms));
  EXPECT_FALSE(doc->MsToMusicTime(0, time));
  EXPECT_FALSE(doc->GetResolution(resolution));
  EXPECT_EQ(time, 0);
  EXPECT_EQ(ms, 0);
  EXPECT_EQ(resolution, 0u);
  // A bogus non-null pointer shows that the call resets the title. It must never be freed or read.
  LPOLESTR title = reinterpret_cast<LPOLESTR>(1);
  EXPECT_FALSE(doc->GetSongName(&title, nullptr));
  EXPECT_EQ(title, nullptr);
  // A count of 3 without an array would mislead a caller that loops over the ports, so failure has
  // to reset the count.
  MPPORTLIST ports{3, nullptr};
  EXPECT_FALSE(doc->GetSongPorts(ports));
  EXPECT_EQ(ports.cPorts, 0u);
  EXPECT_FALSE(doc->GetSongPosition(time, MPTIME_MUSIC));
  EXPECT_FALSE(doc->SetSongPosition(0, MPTIME_MUSIC));
  EXPECT_FALSE(doc->GetTransportFlags(flags));
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(doc->SetTransportFlags(1, true));
}

TEST(CExtDocSong, ReadsCopyTheRecordAndTheIdentifierOnlyOnSuccess) {
  Connected c;
  for (const ReadCase& r : ReadCases()) {
    SCOPED_TRACE(r.name);
    _MPTRACKINFO track{};
    _MPBLOCKINFO block{};
    tagMPEVENT event{};
    c.player->answer = S_OK;
    EXPECT_TRUE(r.run(*c.doc, track, block, event));
    EXPECT_TRUE(RecordIs(r.record, track, block, event, 0x5A));
    // The records still hold 0x5A from the successful read, so finding zeros proves that a failed
    // read wipes earlier contents.
    c.player->answer = MPE_NO_ITEM;
    EXPECT_FALSE(r.run(*c.doc, track, block, event));
    EXPECT_TRUE(RecordIs(r.record, track, block, event, 0));
  }
  // The loop leaves the fake refusing, so it has to be switched back before the next read.
  c.player->answer = S_OK;
  DWORD block = 2;
  _MPBLOCKINFO info{};
  DWORD cursor = 0;
  // Block 2 goes in as the starting point and 77 comes back in the same variable. The recorded
  // call must therefore hold 2, with the event part, which has no meaning for a block, at 0.
  ASSERT_TRUE(c.doc->GetNextBlk(4, block, info, &cursor, 0x80000000));
  EXPECT_EQ(block, 77u);
  const SongCall& call = c.player->calls.back();
  EXPECT_EQ(call.method, "next");
  EXPECT_EQ(call.type, MPDATA_BLOCK);
  EXPECT_EQ(call.id.dwTrackID, 4u);
  EXPECT_EQ(call.id.dwBlockID, 2u);
  EXPECT_EQ(call.id.dwEventID, 0u);
  EXPECT_EQ(call.word, 0x80000000u);
}

TEST(CExtDocSong, WritesPassTheIdentifierAndInsertWithoutAnOutPointer) {
  Connected c;
  DWORD event = 3;
  tagMPEVENT note{};
  note.eStatus = MPNOTE_ON;
  ASSERT_TRUE(c.doc->SetEvnt(1, 2, event, note, 0x40));
  EXPECT_EQ(event, 77u);
  EXPECT_EQ(c.player->calls.back().word, 0x40u);
  // The identifier of a new event may be unwanted, so a null out pointer must be accepted and the
  // insertion still made.
  ASSERT_TRUE(c.doc->InsertEvnt(1, 2, note, nullptr));
  EXPECT_EQ(c.player->calls.back().method, "insert");
  EXPECT_EQ(c.player->calls.back().id.dwBlockID, 2u);
  DWORD inserted = 0;
  ASSERT_TRUE(c.doc->InsertEvnt(1, 2, note, &inserted));
  EXPECT_EQ(inserted, 77u);
  // The track number passed in is replaced by the identifier that the player assigned.
  DWORD track = 0x7FFFFFFF;
  ASSERT_TRUE(c.doc->InsertTrk(track, _MPTRACKINFO{}));
  EXPECT_EQ(track, 77u);
  ASSERT_TRUE(c.doc->DeleteBlk(4, 5));
  EXPECT_EQ(c.player->calls.back().method, "delete");
  EXPECT_EQ(c.player->calls.back().id.dwTrackID, 4u);
  EXPECT_EQ(c.player->calls.back().id.dwBlockID, 5u);
  // After a refused write the variable must still hold 6, not the 77 that the fake gives on
  // success.
  c.player->answer = E_FAIL;
  DWORD kept = 6;
  EXPECT_FALSE(c.doc->SetBlk(4, kept, _MPBLOCKINFO{}, 0));
  EXPECT_EQ(kept, 6u);
}

TEST(CExtDocSong, MillisecondsTruncateTowardZero) {
  Connected c;
  const struct {
    LONGLONG reference;
    LONG ms;
  } cases[] = {{-15000, -1}, {15000, 1}, {-9999, 0}, {20000, 2}, {0, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.reference);
    c.player->convertedTime = row.reference;
    // 99 is no expected result, so a call that reports success without writing is noticed.
    LONG ms = 99;
    ASSERT_TRUE(c.doc->MusicTimeToMs(480, ms));
    EXPECT_EQ(ms, row.ms);
  }
  LONGLONG music = 0;
  // The fake returns this preset time whatever it is asked, so the input is checked separately
  // through the recorded call.
  c.player->convertedTime = 960;
  ASSERT_TRUE(c.doc->MsToMusicTime(-3, music));
  EXPECT_EQ(music, 960);
  const SongCall& call = c.player->calls.back();
  // The record keeps the time in an unsigned word, so the cast restores the sign: -3 times 10000
  // is -30000.
  EXPECT_EQ(static_cast<LONG>(call.word), -30000) << "milliseconds times 10000";
  // For conversions the fake records the source format in the track field and the target format in
  // the block field.
  EXPECT_EQ(call.id.dwTrackID, DWORD{MPTIME_REFERENCE});
  EXPECT_EQ(call.id.dwBlockID, DWORD{MPTIME_MUSIC});

  DWORD measure = 0, beat = 0, tick = 0, resolution = 0;
  // 4805 is one measure of 3840, one beat of 960 and 5 ticks. Measures and beats count from 1,
  // which gives 2, 2, 5, and MeasureToTime must lead back to 4805.
  ASSERT_TRUE(c.doc->TimeToMeasure(3840 + 960 + 5, measure, beat, tick));
  EXPECT_EQ(measure, 2u);
  EXPECT_EQ(beat, 2u);
  EXPECT_EQ(tick, 5u);
  ASSERT_TRUE(c.doc->MeasureToTime(2, 2, 5, music));
  EXPECT_EQ(music, 3840 + 960 + 5);
  ASSERT_TRUE(c.doc->GetResolution(resolution));
  EXPECT_EQ(resolution, 960u);
}

TEST(CExtDocSong, TransportFlagsChangeOnlyTheirBits) {
  Connected c;
  const struct {
    DWORD before;
    DWORD bits;
    bool on;
    DWORD after;
  } cases[] = {{0x33, 0x10, false, 0x23}, {0x01, 0x30, true, 0x31}, {0x21, 0x20, true, 0x21}};
  for (const auto& row : cases) {
    c.player->transport = row.before;
    ASSERT_TRUE(c.doc->SetTransportFlags(row.bits, row.on));
    EXPECT_EQ(c.player->transportWrites.back(), row.after);
    DWORD flags = 0;
    ASSERT_TRUE(c.doc->GetTransportFlags(flags));
    EXPECT_EQ(flags, row.after);
  }
  ASSERT_TRUE(c.doc->SetSongPosition(1920, MPTIME_MUSIC));
  EXPECT_EQ(c.player->positionTime, 1920);
  EXPECT_EQ(c.player->positionFormat, DWORD{MPTIME_MUSIC});
  LONGLONG time = 0;
  // The requested format has to reach the player: 1920 set in music time reads back as 19200 in
  // reference time.
  ASSERT_TRUE(c.doc->GetSongPosition(time, MPTIME_REFERENCE));
  EXPECT_EQ(time, 19200);

  LPOLESTR title = nullptr;
  LPOLESTR path = nullptr;
  ASSERT_TRUE(c.doc->GetSongName(&title, &path));
  EXPECT_STREQ(title, L"Song");
  EXPECT_STREQ(path, L"/songs/song.zws");
  // Both strings were allocated for the caller, who frees each with the task allocator.
  CoTaskMemFree(title);
  CoTaskMemFree(path);
  MPPORTLIST ports{};
  ASSERT_TRUE(c.doc->GetSongPorts(ports));
  EXPECT_EQ(ports.cPorts, 2u) << "the song's own ports";
}

TEST(CMPLockScope, LocksOnceAndUnlocksOnce) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  // Baseline for the reference checks below; unlocks, in contrast, add up over the whole test.
  const ULONG refs = Refs(player.Get());
  {
    // With a null song the scope stays closed, Begin fails and End does nothing, so callers need
    // no null test of their own.
    pluginsdk::CMPLockScope none(nullptr, 1, "Edit");
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.Begin(1, "Edit"));
    none.End(0);
  }
  {
    pluginsdk::CMPLockScope scope(player.Get(), 1, "Add chords");
    EXPECT_TRUE(scope.IsOpen());
    EXPECT_EQ(Refs(player.Get()), refs + 1);
    EXPECT_FALSE(scope.Begin(1, "Again")) << "an open scope does not lock again";
    // The second End finds the scope closed, which is why one unlock is counted below, and the
    // destructor adds none either.
    scope.End(1);
    scope.End(1);
  }
  EXPECT_EQ(Refs(player.Get()), refs);
  EXPECT_EQ(player->unlocks, 1);
  ASSERT_EQ(player->lockNames.size(), 1u);
  EXPECT_EQ(player->lockNames[0], L"Add chords");

  {
    // The constructor without a name attaches but does not lock; Begin does that later and passes
    // even a null name on.
    pluginsdk::CMPLockScope attached(player.Get());
    EXPECT_FALSE(attached.IsOpen());
    EXPECT_TRUE(attached.Begin(0, nullptr));
  }
  EXPECT_EQ(player->unlocks, 2) << "the destructor ends an open scope";
  EXPECT_EQ(player->lockNames.back(), L"<null>");

  {
    // Declared before the scope, so the second player outlives it.
    com::ComPtr<FakePlayer> other = com::MakeObject<FakePlayer>();
    pluginsdk::CMPLockScope moved(player.Get(), 1, "First");
    moved.Attach(other.Get());
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(player->unlocks, 3) << "attaching ends the open scope on the first song";
    // The reference on the first song is dropped at Attach, not when the scope object is
    // destroyed.
    EXPECT_EQ(Refs(player.Get()), refs);
    EXPECT_TRUE(moved.Begin(1, "Second"));
    moved.End(1);
    EXPECT_EQ(other->unlocks, 1);
  }
  EXPECT_EQ(player->unlocks, 3);

  // Makes the lock itself fail. Neither an unlock nor a leftover reference may result, so the
  // count stays at 3.
  player->answer = E_FAIL;
  {
    pluginsdk::CMPLockScope refused(player.Get(), 1, "Refused");
    EXPECT_FALSE(refused.IsOpen());
  }
  EXPECT_EQ(player->unlocks, 3) << "a scope whose lock failed never unlocks";
  EXPECT_EQ(Refs(player.Get()), refs);
}

} // namespace pluginsdktest
