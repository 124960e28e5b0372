// The input poll through a fake core: what no handler takes is echoed on the current track's
// port with the thru filter and echo channel and reaches the recorder with the master
// transposition undone; split system-exclusive input is taken once; the thread runs alongside
// interface sends and flushes.
#include "engine/midi/HostMidiOutput.h"
#include "engine/midi/MidiInputPoller.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

using core::ShortMessage;

// Polls a fake core and follows each record to its outlets: echoes appear in core.calls, recorded
// events in Host's lists, and transport actions in a counter. Poll learns its settings through
// Snapshot, so a test steers it by setting context and echo beforehand. The lists are locked and
// the counter is atomic because one test runs the poller on its own thread. The settings have no
// lock and are therefore set before that thread starts.
struct Host : hostmidi::IInputHost {
  hostmidi::InputContext context;
  hostmidi::EchoSettings echo;
  std::mutex lock;
  std::vector<std::pair<tagMPEVENT, std::int32_t>> recorded;
  std::vector<std::vector<std::uint8_t>> recordedSysEx;
  std::atomic<int> signals{0};

  void Snapshot(hostmidi::InputContext& c, hostmidi::EchoSettings& e) override {
    c = context;
    e = echo;
  }
  void QueueRecordEvent(const tagMPEVENT& e) override {
    std::lock_guard<std::mutex> hold(lock);
    recorded.emplace_back(e, static_cast<std::int32_t>(e.rtTime));
    // The stored event keeps only a pointer to its data, so the bytes are copied out here for the
    // later comparison.
    if (e.eStatus == MPSYS_EX1) recordedSysEx.emplace_back(e.pData, e.pData + e.dwSize);
  }
  void SignalTransport(std::uint32_t) override { ++signals; }
  void SetLocateTarget(std::int32_t) override {}
  void SetStartPosition(std::int32_t) override {}
  void SetCommandIndex(std::int32_t) override {}
  void Post(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
  void QueueRecordReady(std::vector<std::uint8_t>) override {}
};

// The poller is built from core, out and host, so it is declared last, which also makes it the
// first to be destroyed.
struct MidiInputPollerRig {
  song::testing::FakeCoreMain core;
  hostmidi::CPendingMidiQueue queue{hostmidi::CPendingMidiQueue::Kind::Immediate};
  hostmidi::HostMidiOutput out{queue};
  Host host;
  hostmidi::MidiInputPoller poller{core, out, host};
};

TEST(MidiInputPoller, EchoesAndRecordsWhatNoHandlerTakes) {
  const struct {
    // 16 keeps the channel the input came with, so 0x95 stays 0x95. A lower number replaces it,
    // and 3 gives 0x93.
    std::uint32_t echoChannel;
    BYTE expectedStatus;
  } cases[] = {{16, 0x95}, {3, 0x93}};
  for (const auto& c : cases) {
    MidiInputPollerRig rig;
    rig.host.echo.port = 2;
    rig.host.echo.echoChannel = c.echoChannel;
    // The echo keeps key 60 as played, while the recorder gets 60 - 5 = 55.
    rig.host.echo.masterTranspose = 5;
    rig.host.echo.thruFilter = 0x40;  // pitch bend is not echoed
    rig.host.context.transportBits = song::kPlaying;
    rig.core.AddInput(ShortMessage(0x95, 60, 100), {}, 0, 480);
    rig.core.AddInput(ShortMessage(0xE5, 0, 70), {}, 0, 490);
    rig.core.AddInput(0xF1);
    rig.core.AddInput(0xFA);  // taken by the real-time handler
    rig.poller.Poll();

    ASSERT_EQ(rig.core.calls.size(), 1u) << c.echoChannel;
    EXPECT_EQ(rig.core.calls[0].event.message, ShortMessage(c.expectedStatus, 60, 100));
    EXPECT_EQ(rig.core.calls[0].event.port, 2);
    // Only the note is recorded. The filtered pitch bend, 0xF1 and the 0xFA that a handler took
    // must not show up here.
    ASSERT_EQ(rig.host.recorded.size(), 1u);
    EXPECT_EQ(rig.host.recorded[0].first.byPost1, 55) << "transposition undone";
    EXPECT_EQ(rig.host.recorded[0].second, 480);
    EXPECT_EQ(rig.host.signals.load(), 2) << "locate and play";
    EXPECT_TRUE(rig.core.input.empty()) << "every record is released";
  }
}

TEST(MidiInputPoller, TheThruOffChannelIsRecordedButNotEchoed) {
  // Channel 0 is the settings' default thru-off channel; 16 excludes none.
  const struct {
    // This is compared with the channel the note arrived on, before the echo channel replaces it.
    // With 0 excluded and echo channel 5, key 60 is dropped and key 62 goes out on channel 5.
    std::uint32_t excluded;
    std::uint32_t echoChannel;
    std::vector<DWORD> echoed;
  } cases[] = {{0, 16, {ShortMessage(0x91, 62, 90)}},
               {1, 16, {ShortMessage(0x90, 60, 100)}},
               {16, 16, {ShortMessage(0x90, 60, 100), ShortMessage(0x91, 62, 90)}},
               {0, 5, {ShortMessage(0x95, 62, 90)}}};
  for (const auto& c : cases) {
    MidiInputPollerRig rig;
    rig.host.echo.port = 1;
    rig.host.echo.excludedChannel = c.excluded;
    rig.host.echo.echoChannel = c.echoChannel;
    rig.host.context.transportBits = song::kPlaying;
    rig.core.AddInput(ShortMessage(0x90, 60, 100), {}, 0, 480);
    rig.core.AddInput(ShortMessage(0x91, 62, 90), {}, 0, 480);
    rig.poller.Poll();

    std::vector<DWORD> echoed;
    for (const auto& call : rig.core.calls) echoed.push_back(call.event.message);
    EXPECT_EQ(echoed, c.echoed) << c.excluded << " " << c.echoChannel;
    std::vector<BYTE> recordedKeys;
    for (const auto& [event, tick] : rig.host.recorded) recordedKeys.push_back(event.byPost1);
    // Both notes have the same time, so the keys are sorted to keep the check independent of the
    // order in which they were recorded.
    std::sort(recordedKeys.begin(), recordedKeys.end());
    EXPECT_EQ(recordedKeys, (std::vector<BYTE>{60, 62})) << "both channels recorded, excluded " << c.excluded;
  }
}

TEST(MidiInputPoller, SplitSysExIsTakenOnceAndStoppedSongRecordsNothing) {
  MidiInputPollerRig rig;
  rig.host.echo.port = 1;
  rig.host.context.transportBits = song::kPlaying;
  rig.core.AddInput(0xF0, {0x41, 0x10, 0x42});
  // The 0xF7 piece causes neither an echo nor a recording of its own. Both outlets show only the
  // bytes of the 0xF0 piece.
  rig.core.AddInput(0xF7, {0x12, 0x40, 0xF7});
  rig.poller.Poll();
  ASSERT_EQ(rig.core.calls.size(), 1u);
  EXPECT_EQ(rig.core.calls[0].data, (std::vector<BYTE>{0x41, 0x10, 0x42}));
  EXPECT_EQ(rig.host.recordedSysEx, (std::vector<std::vector<std::uint8_t>>{{0x41, 0x10, 0x42}}));

  rig.host.context.transportBits = 0;
  rig.host.echo.thruOn = 0;
  rig.core.AddInput(ShortMessage(0x90, 60, 1));
  rig.poller.Poll();
  // Nothing was cleared since the first half, so a count of 1 here and below means that the new
  // note added nothing.
  EXPECT_EQ(rig.host.recorded.size(), 1u);
  EXPECT_EQ(rig.core.calls.size(), 1u) << "thru off echoes nothing";
}

TEST(MidiInputPoller, ThreadRunsBesideInterfaceSends) {
  MidiInputPollerRig rig;
  rig.host.echo.port = 0;
  ASSERT_TRUE(rig.poller.Start());
  // Starting a poller that already runs also reports success.
  EXPECT_TRUE(rig.poller.Start());
  song::SongEventData note;
  note.type = MPNOTE_ON;
  note.data[0] = 64;
  note.data[1] = 90;
  for (int i = 0; i < 200; ++i) {
    rig.core.AddInput(ShortMessage(0x90, 60, 100));
    // This thread and the poller's thread use the same output and queue at once, and each flush
    // may send notes that the other one queued.
    rig.out.SendEvent(note, 1, 0, 0);
    rig.out.Flush(&rig.core);
  }
  rig.poller.Stop();
  // The thread must be stopped first. This poll then handles what is left on the calling thread,
  // and the log can be read without a race.
  rig.poller.Poll();  // whatever the thread had not reached yet
  rig.out.Flush(&rig.core);
  EXPECT_FALSE(rig.poller.IsRunning());
  // 200 echoes and 200 direct sends. No note-off is sent, so each note also stays in the held
  // counts, where a lost update would show as less than 200.
  EXPECT_EQ(rig.core.calls.size(), 400u);
  EXPECT_EQ(rig.out.HeldCount(0, 60), 200u);
  EXPECT_EQ(rig.out.HeldCount(0, 64), 200u);
}

} // namespace
