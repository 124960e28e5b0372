// The transport bar's document and panel against a fake player: what each operation and
// button writes to the player, how the panel follows the player's messages, and the
// connection's refusals.
#include "FakePlayer.h"

#include "controls/transport/DeckbarIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace transport::testing {
namespace {

/// The transport words written, in order.
std::vector<DWORD> TransportWrites(const FakePlayer& player) {
  // First() copies 4 bytes into a zeroed 64-bit value when a write holds fewer than 8, so the cast
  // gives back the transport word unchanged.
  std::vector<DWORD> words;
  for (const Write& w : player.WritesOf(MPPARAM_TRANSPORT)) words.push_back(static_cast<DWORD>(w.First()));
  return words;
}

/// The positions written, in order.
std::vector<LONGLONG> PositionWrites(const FakePlayer& player) {
  // First() covers only the leading 8 bytes, the time; the format and reserved words after it are
  // not compared.
  std::vector<LONGLONG> times;
  for (const Write& w : player.WritesOf(MPPARAM_POSITION)) times.push_back(w.First());
  return times;
}

// Every row gets a rig of its own. The lambdas run in a fixed order: arrange, connect, act, check.
// A value that the connection itself has to see belongs in arrange, and one that must change
// behind the document's back belongs in act.
TEST(DeckbarOnAFakePlayer, OperationsAndButtonsWriteWhatTheyShould) {
  struct Case {
    const char* what;
    // Runs before MPConnect, on a player that nothing is reading yet.
    std::function<void(FakePlayer&)> arrange;
    std::function<void(DeckbarRig&)> act;
    std::function<void(DeckbarRig&)> check;
  };
  const auto none = [](FakePlayer&) {};
  const Case cases[] = {
      {"Stop with neither bit set writes nothing", [](FakePlayer& p) { p.transport = 0x30; },
       [](DeckbarRig& r) { EXPECT_TRUE(r.Doc().Stop()); },
       [](DeckbarRig& r) { EXPECT_TRUE(TransportWrites(*r.player).empty()); }},
      {"Stop while recording clears playing, then record, keeping loop and click",
       [](FakePlayer& p) { p.transport = 0x33; }, [](DeckbarRig& r) { EXPECT_TRUE(r.Doc().Stop()); },
       [](DeckbarRig& r) { EXPECT_EQ(TransportWrites(*r.player), (std::vector<DWORD>{0x32, 0x30})); }},
      {"a location past the end writes the end and caches the given time", [](FakePlayer& p) { p.songEnd = 7680; },
       [](DeckbarRig& r) {
         r.Doc().GetSongEnd(FALSE);
         EXPECT_TRUE(r.Doc().SetLocation(10000, TRUE));
       },
       [](DeckbarRig& r) {
         EXPECT_EQ(PositionWrites(*r.player), (std::vector<LONGLONG>{7680}));
         EXPECT_EQ(r.Doc().GetLocation(), 10000);
       }},
      {"with the speed's flag word 1 the song end is the cached one",
       [](FakePlayer& p) {
         // The fake returns speedFlag as the second word of a tempo read, next to the speed.
         p.songEnd = 7680;
         p.speedFlag = 1;
       },
       [](DeckbarRig& r) {
         EXPECT_EQ(r.Doc().GetSongEnd(FALSE), 7680);
         // Changed without any announcement, so a cached answer (7680) and a fresh one (9600) can
         // be told apart.
         r.player->songEnd = 9600;
       },
       [](DeckbarRig& r) {
         // The cached read has to come first: the read below fetches 9600 and could replace the
         // cached value.
         EXPECT_EQ(r.Doc().GetSongEnd(TRUE), 7680);
         EXPECT_EQ(r.Doc().GetSongEnd(FALSE), 9600) << "a read without the cache asks the player";
       }},
      {"without that flag the song end is read again", [](FakePlayer& p) { p.songEnd = 7680; },
       [](DeckbarRig& r) {
         EXPECT_EQ(r.Doc().GetSongEnd(FALSE), 7680);
         r.player->songEnd = 9600;
       },
       [](DeckbarRig& r) { EXPECT_EQ(r.Doc().GetSongEnd(TRUE), 9600); }},
      {"loop start after the loop end swaps",
       [](FakePlayer& p) {
         // The new start, 3000, lies behind the old end, 1920. The two are written in ascending
         // order as 1920 to 3000, and the old start 960 is dropped.
         p.loopStart = 960;
         p.loopEnd = 1920;
         p.position.time = 3000;
       },
       [](DeckbarRig& r) { r.View()->OnCommand(kCmdLoopStart); },
       [](DeckbarRig& r) {
         // Stops this check before the indexing below if nothing was written, and also rules out a
         // second write for the swap.
         ASSERT_EQ(r.player->WritesOf(MPPARAM_LOOP).size(), 1u);
         EXPECT_EQ(r.player->WritesOf(MPPARAM_LOOP)[0].First(), 1920);
         EXPECT_EQ(r.player->WritesOf(MPPARAM_LOOP)[0].Second(), 3000);
       }},
      {"loop end before the loop start swaps",
       [](FakePlayer& p) {
         // The mirror case: the new end 500 lies before the old start 1920, so the loop becomes
         // 500 to 1920 and the old end 3840 is dropped.
         p.loopStart = 1920;
         p.loopEnd = 3840;
         p.position.time = 500;
       },
       [](DeckbarRig& r) { r.View()->OnCommand(kCmdLoopEnd); },
       [](DeckbarRig& r) {
         ASSERT_EQ(r.player->WritesOf(MPPARAM_LOOP).size(), 1u);
         EXPECT_EQ(r.player->WritesOf(MPPARAM_LOOP)[0].First(), 500);
         EXPECT_EQ(r.player->WritesOf(MPPARAM_LOOP)[0].Second(), 1920);
       }},
      {"record on with the loop on switches the loop off, record off back on",
       [](FakePlayer& p) { p.transport = 0x10; },
       [](DeckbarRig& r) {
         // 0x12 is loop (0x10) plus record on (0x02). The field is set directly, as if the player
         // had changed by itself, so it is not recorded as a write. The view answers the message
         // by writing the word without the loop bit, which leaves 0x02.
         r.player->transport = 0x12;
         r.Deliver(kMsgTransportChanged, 0x12);
         EXPECT_TRUE(r.View()->LoopSuspended());
         EXPECT_EQ(r.player->transport, 0x02u);
         // The player now reports record off and no loop. The 0x10 found by the check can
         // therefore only come from the view putting the suspended loop back.
         r.player->transport = 0x00;
         r.Deliver(kMsgTransportChanged, 0x00);
       },
       [](DeckbarRig& r) {
         EXPECT_FALSE(r.View()->LoopSuspended());
         EXPECT_EQ(r.player->transport, 0x10u);
       }},
      {"the set-up message between record on and off leaves the loop off",
       [](FakePlayer& p) { p.transport = 0x10; },
       [](DeckbarRig& r) {
         r.player->transport = 0x12;
         r.Deliver(kMsgTransportChanged, 0x12);
         // The only difference from the case before: with this message in between, the same record
         // off leaves 0x00 instead of restoring 0x10.
         r.Deliver(kMsgSetupSent);
         r.player->transport = 0x00;
         r.Deliver(kMsgTransportChanged, 0x00);
       },
       [](DeckbarRig& r) { EXPECT_EQ(r.player->transport, 0x00u); }},
      {"a record-ready change while record is armed keeps the loop suspended", [](FakePlayer& p) { p.transport = 0x10; },
       [](DeckbarRig& r) {
         r.player->transport = 0x12;
         r.Deliver(kMsgTransportChanged, 0x12);
         r.player->readyChannels = {70};
         // Goes through the advised sink rather than Deliver, so the view handles it only when
         // Settle runs the event loop. The word is still 0x02 then, record on without playing,
         // hence the "awaiting playback" tooltip.
         r.player->Announce(MPMSG_TRACK_VALUE_CHANGED);
         DeckbarRig::Settle();
       },
       [](DeckbarRig& r) {
         EXPECT_TRUE(r.View()->LoopSuspended());
         EXPECT_EQ(r.player->transport, 0x02u);
         EXPECT_EQ(r.Button(kRecordButton)->toolTip(), QStringLiteral("Record (on - awaiting playback)"));
       }},
      {"only channel 96 record-ready", [](FakePlayer& p) { p.readyChannels = {96}; }, [](DeckbarRig&) {},
       [](DeckbarRig& r) { EXPECT_TRUE(r.Doc().HasRecordReadyChannel()); }},
      {"no channel record-ready", none, [](DeckbarRig&) {},
       [](DeckbarRig& r) { EXPECT_FALSE(r.Doc().HasRecordReadyChannel()); }},
      {"a failed read ends the record-ready search before a ready channel",
       [](FakePlayer& p) {
         // Channel 60 is ready, but the read of channel 50 returns E_FAIL first. The expected
         // FALSE shows that the search gives up at a failure instead of skipping the channel.
         p.readyChannels = {60};
         p.failRecordChannel = 50;
       },
       [](DeckbarRig&) {}, [](DeckbarRig& r) { EXPECT_FALSE(r.Doc().HasRecordReadyChannel()); }},
      {"forward in the last measure goes to the song end",
       [](FakePlayer& p) {
         // In ticks, the song ends at 2 * 3840 + 960 = 8640 and the position is 7780, inside the
         // third and last measure. Forward therefore writes the position 8640 and leaves the
         // transport word alone.
         p.songEnd = 2 * kMeasure + kBeat;
         p.position.time = 2 * kMeasure + 100;
       },
       [](DeckbarRig& r) {
         // Has the document read the player's position first; clearing the writes then leaves only
         // those of the step under test.
         r.Doc().ReadLocation(nullptr);
         r.player->writes.clear();
         EXPECT_TRUE(r.Doc().LocateForward());
       },
       [](DeckbarRig& r) {
         EXPECT_EQ(PositionWrites(*r.player), (std::vector<LONGLONG>{2 * kMeasure + kBeat}));
         EXPECT_TRUE(TransportWrites(*r.player).empty());
       }},
      {"forward before the last measure asks for the next measure",
       [](FakePlayer& p) {
         p.songEnd = 2 * kMeasure + kBeat;
         p.position.time = 100;
         // The expected write is 0x24: the request bit 0x04 is added to the present word, so 0x20
         // must survive. The fake masks 0x0C out of what it stores, so its own field is 0x20 again
         // afterwards.
         p.transport = 0x20;
       },
       [](DeckbarRig& r) {
         r.Doc().ReadLocation(nullptr);
         r.player->writes.clear();
         r.View()->OnCommand(kCmdFastForward);
       },
       [](DeckbarRig& r) { EXPECT_EQ(TransportWrites(*r.player), (std::vector<DWORD>{0x24})); }},
      {"forward beyond the last measure does nothing",
       [](FakePlayer& p) {
         p.songEnd = 2 * kMeasure + kBeat;
         // 11521 is past both the last measure's start (7680) and the song end (8640).
         // LocateForward still returns TRUE, although it writes neither a position nor a transport
         // word.
         p.position.time = 3 * kMeasure + 1;
       },
       [](DeckbarRig& r) {
         r.Doc().ReadLocation(nullptr);
         r.player->writes.clear();
         EXPECT_TRUE(r.Doc().LocateForward());
       },
       [](DeckbarRig& r) { EXPECT_TRUE(r.player->writes.empty()); }},
      {"one beat back below 0 writes 0", none,
       [](DeckbarRig& r) {
         // The position is 0 here, so a beat back would be -960. It is limited to 0 but still
         // written, which is why earlier writes are cleared.
         r.player->writes.clear();
         r.View()->OnCommand(kCmdBeatBack);
       },
       [](DeckbarRig& r) { EXPECT_EQ(PositionWrites(*r.player), (std::vector<LONGLONG>{0})); }},
      {"one beat forward goes to the next beat's start",
       [](FakePlayer& p) { p.position.time = kMeasure + kBeat + 17; },
       [](DeckbarRig& r) {
         // From 4817 (3840 + 960 + 17) the target is 5760, the next beat line, and not 5777, which
         // adding a whole beat would give.
         r.Doc().ReadLocation(nullptr);
         r.player->writes.clear();
         r.View()->OnCommand(kCmdBeatForward);
       },
       [](DeckbarRig& r) { EXPECT_EQ(PositionWrites(*r.player), (std::vector<LONGLONG>{kMeasure + 2 * kBeat})); }},
      {"half speed refused: the buttons return after the player's notice",
       [](FakePlayer& p) { p.refuseSpeed = true; },
       [](DeckbarRig& r) {
         // The fake announces the tempo change and then returns E_FAIL. The announcement is only
         // posted, so the button of the refused speed stays disabled, as the current one, until
         // Settle lets the view read 100 again.
         r.View()->OnCommand(kCmdHalfSpeed);
         EXPECT_TRUE(r.Button(kHalfSpeed)->IsDisabled()) << "the speed shown at once";
         DeckbarRig::Settle();
       },
       [](DeckbarRig& r) {
         EXPECT_EQ(r.Doc().ShownSpeed(), 100);
         EXPECT_TRUE(r.Button(kFullSpeed)->IsDisabled());
         EXPECT_FALSE(r.Button(kHalfSpeed)->IsDisabled());
       }},
      {"a song end of 0 shows 0 to 11520",
       [](FakePlayer& p) {
         // Without a song length the range falls back to three measures, 3 * 3840 = 11520. The
         // position 5000 would fit into it, yet slider and display show the start.
         p.songEnd = 0;
         p.position.time = 5000;
       },
       [](DeckbarRig& r) { r.Deliver(kMsgConnectionChanged); },
       [](DeckbarRig& r) {
         EXPECT_EQ(r.View()->Slider().Slider().maximum(), 11520);
         EXPECT_EQ(r.View()->Slider().Slider().value(), 0);
         EXPECT_EQ(r.View()->LocationDisplay().MeasureField().Text(), "0001");
       }},
      {"a time tick shows the player's position in the display and on the slider",
       [](FakePlayer& p) { p.position.time = 2 * kMeasure + 2 * kBeat; },
       [](DeckbarRig& r) { r.Deliver(kMsgTimeMoved); },
       [](DeckbarRig& r) {
         // 9600 ticks are two whole measures and two beats. The display counts both from 1, hence
         // 3 and 3, with the beat padded by a space.
         EXPECT_EQ(r.View()->Slider().Slider().value(), 2 * kMeasure + 2 * kBeat);
         EXPECT_EQ(r.View()->LocationDisplay().MeasureField().Text(), "0003");
         EXPECT_EQ(r.View()->LocationDisplay().BeatField().Text(), " 3");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created unconnected so that arrange can still prepare the player.
    DeckbarRig rig(0, false);
    c.arrange(*rig.player);
    ASSERT_EQ(rig.control->MPConnect(static_cast<IMPParameters*>(rig.player.Get()), nullptr, MPMODE_PLAY, 0, nullptr),
              S_OK);
    // A failure here ends the whole test, since the cases dereference the view. An ASSERT inside a
    // case's lambda leaves only that lambda.
    ASSERT_NE(rig.View(), nullptr);
    c.act(rig);
    c.check(rig);
  }
}

TEST(DeckbarOnAFakePlayer, TransportBitsReadAsTheStatesTheyMean) {
  struct Case {
    DWORD word;
    BOOL playing, recordOn, recording, loop;
  };
  // Recording needs both 0x01 and 0x02; 0x02 alone is record on without recording. The loop bit
  // 0x10 has no influence on the other three.
  const Case cases[] = {
      {0x00, FALSE, FALSE, FALSE, FALSE},
      {0x03, TRUE, TRUE, TRUE, FALSE},
      {0x02, FALSE, TRUE, FALSE, FALSE},
      {0x11, TRUE, FALSE, FALSE, TRUE},
  };
  DeckbarRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // No message follows, so the document has to ask the player on each query for these results to
    // hold.
    rig.player->transport = c.word;
    EXPECT_EQ(rig.Doc().IsPlaying(), c.playing);
    EXPECT_EQ(rig.Doc().IsRecordOn(), c.recordOn);
    EXPECT_EQ(rig.Doc().IsRecording(), c.recording);
    EXPECT_EQ(rig.Doc().IsLoopOn(), c.loop);
  }
}

TEST(DeckbarOnAFakePlayer, OnlyPlayModeConnectsAndDisconnectingLeavesTheDefaults) {
  for (_MPINITIALISE_MODE mode : {MPMODE_INPUT, MPMODE_OFFLINE}) {
    SCOPED_TRACE(mode);
    DeckbarRig rig(0, false);
    EXPECT_EQ(rig.control->MPConnect(static_cast<IMPParameters*>(rig.player.Get()), nullptr, mode, 0, nullptr), E_FAIL);
    EXPECT_FALSE(rig.Doc().Connected());
    rig.player->Announce(MPMSG_TRANSPORT_CHANGED);  // no sink was advised
  }
  DeckbarRig rig;
  ASSERT_TRUE(rig.Doc().Connected());
  // The fake stays alive after the disconnect. A document that still asked it would return 100 to
  // 200 instead of the defaults.
  rig.player->loopStart = 100;
  rig.player->loopEnd = 200;
  // The rig's destructor calls MPDisconnect once more, so a repeated disconnect is exercised too.
  rig.control->MPDisconnect();
  // Neither value is a valid result, so an output left unwritten is noticed.
  std::int64_t start = -1, end = -1;
  EXPECT_TRUE(rig.Doc().GetLoopRange(&start, &end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 11520);
  EXPECT_EQ(rig.Doc().GetPlaySpeed(nullptr), 100);
  EXPECT_EQ(rig.Doc().GetSongEnd(FALSE), 11520);
  EXPECT_FALSE(rig.Doc().Play());
  EXPECT_TRUE(rig.Button(kRecordButton)->IsDisabled());
}

TEST(DeckbarOnAFakePlayer, TheLoopRangeUnconnectedIsLimitedToTheCachedSongEnd) {
  // A control without a window: no panel refreshes the song end when the player goes.
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<CDeckbarCtrl> control = com::MakeObject<CDeckbarCtrl>();
  // Below the default 11520, so the result shows which of the two limits was applied.
  player->songEnd = 5000;
  ASSERT_EQ(control->MPConnect(static_cast<IMPParameters*>(player.Get()), nullptr, MPMODE_PLAY, 0, nullptr), S_OK);
  // Fills the cache while the player can still be asked; GetLoopRange falls back on this value
  // after the disconnect.
  EXPECT_EQ(control->Document().GetSongEnd(FALSE), 5000);
  control->MPDisconnect();
  std::int64_t start = -1, end = -1;
  EXPECT_TRUE(control->Document().GetLoopRange(&start, &end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5000);
}

TEST(DeckbarOnAFakePlayer, NotificationsPostTheirMessagesAndARepaint) {
  DeckbarRig rig;
  // Set after connecting, so the slider still stands at 0. The tick sent below carries 0, and the
  // final 11520 therefore has to come from reading the player.
  rig.player->position.time = 3 * kMeasure;
  // A transposition changes nothing the panel shows; only its repaint request is taken.
  rig.player->Announce(MPMSG_TRANSPOSE_CHANGED, 0, 0x80000000);
  rig.player->Announce(GUID{}, 0, 0x80000000);
  rig.player->SendTime(0);
  EXPECT_EQ(rig.View()->Slider().Slider().value(), 0) << "nothing happens before the view's thread runs";
  DeckbarRig::Settle();
  EXPECT_EQ(rig.View()->Slider().Slider().value(), 3 * kMeasure);
}

TEST(DeckbarOnAFakePlayer, AClickOnThePanelReachesThePagesSinkUntilItIsDropped) {
  struct Sink final : com::ComObject<INerbSink> {
    HRESULT Select(IUnknown* sender) override {
      senders.push_back(sender);
      return S_OK;
    }
    HRESULT MIDIStateChange(IUnknown*) override { return S_OK; }
    HRESULT LocationChange(IUnknown*, LONGLONG, DWORD) override { return S_OK; }
    // Plain pointers without a reference, kept only to compare addresses.
    std::vector<IUnknown*> senders;
  };
  DeckbarRig rig;
  com::ComPtr<Sink> sink = com::MakeObject<Sink>();
  EXPECT_EQ(rig.control->Connect(sink.Get()), S_OK);
  EXPECT_TRUE(rig.Doc().SelectInPage());
  ASSERT_EQ(sink->senders.size(), 1u);
  // COM guarantees one pointer per object only for IUnknown. Pointers to other interfaces of the
  // control may differ, so the sender is compared with the queried identity.
  com::ComPtr<IUnknown> identity;
  rig.control->QueryInterface(IID_IUnknown, identity.PutVoid());
  EXPECT_EQ(sink->senders[0], identity.Get());
  // A null sink ends the connection and is no error; SelectInPage then returns FALSE and the old
  // sink's count stays at 1.
  EXPECT_EQ(rig.control->Connect(nullptr), S_OK);
  EXPECT_FALSE(rig.Doc().SelectInPage());
  EXPECT_EQ(sink->senders.size(), 1u);
}

} // namespace
} // namespace transport::testing
