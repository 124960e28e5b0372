/*
 * Connects a client document to a scripted player and checks both directions of traffic between
 * them. Calls the test makes on the player, such as SendTime and Notify, travel through the
 * document's sinks to recording views; calls on the document go to the interfaces it obtained
 * while connecting. That connection is the state the tests depend on, so several of them assert it
 * before going further. Switches on the player that hide an interface have to be set before
 * MPConnect, while those that change an answer can be flipped between calls.
 */
#include "player/client/COMPSDoc.h"
#include "player/TaskMemory.h"
#include "pluginhost/clients/tests/FakePlayer.h"
#include "pluginhost/clients/tests/ViewDoubles.h"

#include <gtest/gtest.h>

using namespace pluginclients;
using namespace pluginclients::test;

namespace {

// Takes the mode as a plain DWORD, so a table of cases can hold it, and casts it for MPConnect.
// The player and flags pointers go through unchecked because the null cases need to reach the
// document.
HRESULT ConnectDoc(COMPSDoc& doc, IUnknown* player, DWORD mode, DWORD* flags) {
  return doc.GetInitialise()->MPConnect(player, nullptr, static_cast<_MPINITIALISE_MODE>(mode), 0,
                                        flags);
}

/// A document that refuses to stand, and one that shows its normalisation.
class NotReadyDoc final : public COMPSDoc {
 public:
  // With FALSE here MPConnect returns E_FAIL although player, mode and flags are all acceptable,
  // which singles out the rollback path.
  BOOL IsReady() override { return FALSE; }
};

class NormalizingDoc final : public COMPSDoc {
 public:
  using COMPSDoc::NormalizeTimes;
};

} // namespace

TEST(COMPSDoc, ConnectRefusesModesAndNullArguments) {
  struct Case {
    const char* name;
    DWORD mode;
    bool nullPlayer;
    bool nullFlags;
    HRESULT expected;
  } cases[] = {
      {"offline", MPMODE_OFFLINE, false, false, E_FAIL},
      {"input", MPMODE_INPUT, false, false, E_FAIL},
      {"null flags", MPMODE_PLAY, false, true, E_POINTER},
      {"null player", MPMODE_PLAY, true, false, E_POINTER},
      {"play", MPMODE_PLAY, false, false, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
    COMPSDoc doc;
    // A value other than 0, so the later check for 0 proves that a successful connect wrote the
    // flags.
    DWORD flags = 99;
    EXPECT_EQ(ConnectDoc(doc, c.nullPlayer ? nullptr : player->Unknown(), c.mode,
                         c.nullFlags ? nullptr : &flags),
              c.expected);
    EXPECT_EQ(doc.IsConnected(), c.expected == S_OK);
    if (c.expected == S_OK) {
      EXPECT_EQ(flags, 0u);
      EXPECT_EQ(doc.ConnectionLevel(), 2);  // parameters, no song access
    } else {
      EXPECT_EQ(doc.ConnectionLevel(), 0);  // nothing kept
    }
    // Nothing but the test's own reference is left on a refused player.
    if (c.expected != S_OK) {
      // AddRef returns the new count: 1 held by the test plus this one makes 2. A reference still
      // kept by the document would make it 3.
      EXPECT_EQ(player->AddRef(), 2u);
      player->Release();
    }
  }
}

TEST(COMPSDoc, NotReadyUndoesTheConnection) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  NotReadyDoc doc;
  RecordingView view;
  // The view joins before the connection attempt, so its empty record later can't be explained by
  // a missing listener.
  doc.AddView(&view);
  DWORD flags = 0;
  EXPECT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), E_FAIL);
  EXPECT_FALSE(doc.IsConnected());
  player->SendTime(960);
  EXPECT_TRUE(view.Received().empty());  // the sinks were unadvised again
}

TEST(COMPSDoc, TimeIsPostedToEveryViewButNeverANegativeOne) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  COMPSDoc doc;
  RecordingView a, b;
  doc.AddView(&a);
  doc.AddView(&b);
  DWORD flags = 0;
  ASSERT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), S_OK);
  player->SendTime(-1);
  // This is 2^32 + 16. The message carries the low 32 bits, so the views see 0x10.
  player->SendTime(0x100000010LL);
  player->SendTime(0);
  for (RecordingView* view : {&a, &b}) {
    const std::vector<sys::RecordedMessage> got = view->Received();
    // Three times were sent and two arrive: -1 is dropped, while 0 is a valid time and passes.
    ASSERT_EQ(got.size(), 2u);
    // The last field is false for a posted message and true for a sent one.
    EXPECT_EQ(got[0], (sys::RecordedMessage{kMsgPlayerTime, 0, 0x10, false}));
    EXPECT_EQ(got[1], (sys::RecordedMessage{kMsgPlayerTime, 0, 0, false}));
  }
  doc.GetInitialise()->MPDisconnect();
  // After the disconnect the player has no sink to call, so the count stays at 2.
  player->SendTime(480);
  EXPECT_EQ(a.Received().size(), 2u);
}

TEST(COMPSDoc, NotificationsReachTheViewsAsMessageCopies) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  COMPSDoc doc;
  RecordingView view;
  doc.AddView(&view);
  DWORD flags = 0;
  ASSERT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), S_OK);
  tagMPMSG msg = InitMPMsg();
  msg.guidType = MPMSG_TEMPO_CHANGED;
  msg.dwValue = 7;
  player->Notify(msg);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].guidType, MPMSG_TEMPO_CHANGED);
  EXPECT_EQ(view.messages[0].dwValue, 7u);
}

TEST(COMPSDoc, BeatLengthFollowsTheDenominator) {
  struct Case {
    DWORD resolution, code;
    LONG beat;
  } cases[] = {{960, 3, 480}, {960, 1, 1920}, {960, 2, 960}, {960, 0, 3840}, {480, 4, 120},
               {960, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A beat is four quarters divided by 2^code: 960 * 4 / 2^3 = 480, and 480 * 4 / 2^4 = 120.
    // Code 40 lies beyond the width of a 32-bit shift and must yield 0.
    EXPECT_EQ(BeatLength(c.resolution, c.code), c.beat);
  }
}

TEST(COMPSDoc, MeterInfoReadsTheMeterAndTheResolution) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  COMPSDoc doc;
  DWORD flags = 0;
  ASSERT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), S_OK);
  // The player reads this field on each meter request, so setting it after the connection still
  // works. Code 3 means eighths: 960 * 4 / 8 = 480.
  player->denominatorCode = 3;
  MeterInfo meter;
  LONG beat = 0;
  ASSERT_TRUE(doc.GetMeterInfo(0, meter, beat));
  EXPECT_EQ(meter.numerator, 4u);
  EXPECT_EQ(beat, 480);
  player->resolutionFails = true;  // then 480 ticks per quarter stand in
  ASSERT_TRUE(doc.GetMeterInfo(0, meter, beat));
  EXPECT_EQ(beat, 240);
}

TEST(COMPSDoc, WrappersFailWithoutTheirInterface) {
  COMPSDoc doc;
  DWORD track = 5, cursor = 0, block = 0, event = 0;
  _MPTRACKINFO trackInfo{};
  // A nonzero start value shows that the failed call clears the structure instead of leaving old
  // data in it.
  trackInfo.dwKind = 2;
  EXPECT_FALSE(doc.GetFirstTrack(track, trackInfo, cursor, 31));
  EXPECT_EQ(trackInfo.dwKind, 0u);  // cleared
  tagMPEVENT e{};
  EXPECT_FALSE(doc.GetFirstEvent(track, block, event, e, cursor, MPEVENT_ALL_MASK));
  EXPECT_FALSE(doc.LockShared());
  // A failed lock must not be counted, or a later unlock would try to return a hold that was never
  // taken.
  EXPECT_EQ(doc.SharedHolds(), 0);
  tagMPEVENT out{};
  EXPECT_FALSE(doc.Output(&out, MPSENDTOPORT));
  EXPECT_EQ(doc.RebuildBlockIndex(), 0u);
  EXPECT_FALSE(doc.CollectSelectedEvents());
  void* object = nullptr;
  EXPECT_EQ(doc.QueryHostInterface(IMPSongData::kIid, &object), E_NOINTERFACE);
}

TEST(COMPSDoc, QueryHostInterfaceHandsOutWhatItKeeps) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  COMPSDoc doc;
  DWORD flags = 0;
  ASSERT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), S_OK);
  com::ComPtr<IMPTimeConvert> time;
  ASSERT_EQ(doc.QueryHostInterface(IMPTimeConvert::kIid, time.PutVoid()), S_OK);
  EXPECT_TRUE(time);
  com::ComPtr<IMPSongData> song;
  EXPECT_EQ(doc.QueryHostInterface(IMPSongData::kIid, song.PutVoid()), E_NOINTERFACE);
  com::ComPtr<IUnknown> other;
  EXPECT_EQ(doc.QueryHostInterface(IHostDevices::kIid, other.PutVoid()), E_NOINTERFACE);
}

TEST(COMPSDoc, ReadEventsAreHandedOverInMusicTime) {
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  NormalizingDoc doc;
  DWORD flags = 0;
  ASSERT_EQ(ConnectDoc(doc, player->Unknown(), MPMODE_PLAY, &flags), S_OK);
  tagMPEVENT e{};
  e.eStatus = MPNOTE_ON;
  // At 10,000 reference units per tick this is 9600000 / 10000 = 960 ticks.
  e.rtTime = 9600000;
  e.eTimeFormat = MPTIME_REFERENCE;
  ASSERT_TRUE(doc.NormalizeTimes(e));
  EXPECT_EQ(e.rtTime, 960);
  EXPECT_EQ(e.eTimeFormat, MPTIME_MUSIC);

  // Without a time interface the read fails and the event's long data is freed.
  com::ComPtr<FakePlayer> bare = com::MakeObject<FakePlayer>();
  bare->withTimeConvert = false;
  NormalizingDoc other;
  ASSERT_EQ(ConnectDoc(other, bare->Unknown(), MPMODE_PLAY, &flags), S_OK);
  tagMPEVENT sysex{};
  sysex.eStatus = MPSYS_EX1;
  sysex.eTimeFormat = MPTIME_REFERENCE;
  sysex.dwSize = 3;
  // The block comes from the task allocator because NormalizeTimes takes charge of freeing it on
  // failure. Resetting the pointer and status afterwards keeps the caller from freeing or using
  // the event again.
  sysex.pData = static_cast<BYTE*>(player::TaskAlloc(3));
  EXPECT_FALSE(other.NormalizeTimes(sysex));
  EXPECT_EQ(sysex.pData, nullptr);
  EXPECT_EQ(sysex.eStatus, MPNULL);
}
