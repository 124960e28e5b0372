// Input records through the remote-control handlers, one table: what each record signals or
// posts under each sync source and port, and the time code and bitmap conversions.
#include "engine/midi/MidiInputHandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostmidi::InputVerdict;

// Offers single input records to OfferToHandlers and compares both the verdict and a text log of
// the actions it caused. RecordingActions turns each callback into one line, so a test checks the
// arguments and the order of the calls together. Each table row supplies a record and the parts of
// the context that vary, while the loop fills in the rest. Two more tests call the time code and
// bitmap conversions directly.
struct RecordingActions : hostmidi::IInputActions {
  std::vector<std::string> log;
  void SignalTransport(std::uint32_t c) override { log.push_back("signal " + std::to_string(c)); }
  void SetLocateTarget(std::int32_t t) override { log.push_back("target " + std::to_string(t)); }
  void SetStartPosition(std::int32_t t) override { log.push_back("start " + std::to_string(t)); }
  void SetCommandIndex(std::int32_t i) override { log.push_back("command " + std::to_string(i)); }
  void Post(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
    log.push_back("post " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
  }
  void QueueRecordReady(std::vector<std::uint8_t> b) override {
    std::string s = "bitmap";
    for (auto v : b) s += " " + std::to_string(v);
    log.push_back(s);
  }
};

struct Input {
  // The defaults let a row name only the fields its record needs, down to the message word alone.
  Input(DWORD m, std::vector<BYTE> d = {}, LONG p = 0, LONG t = 0, DWORD l = 0)
      : message(m), data(std::move(d)), port(p), time(t), length(l) {}
  DWORD message;
  std::vector<BYTE> data;
  LONG port;
  LONG time;
  DWORD length;  // for data-less records (the locked time word)
};

TEST(MidiInputHandlers, RecordTable) {
  // The leading 0xF0 travels in the record's message field, so these vectors start after it but
  // keep the closing 0xF7.
  const std::vector<BYTE> mmcPlay = {0x7F, 0x7F, 0x06, 0x02, 0xF7};
  const std::vector<BYTE> fullFrame = {0x7F, 0x7F, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0xF7};
  const std::vector<BYTE> mmcLocate = {0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01,
                                       0x00, 0x00, 0x01, 0x00, 0x00, 0xF7};
  // Only the byte before the closing 0xF7 varies. The rows show that 0 posts 5, that 9 and 10 both
  // post 10, and that 12 is taken without posting anything.
  auto panel = [](BYTE button) {
    return std::vector<BYTE>{0x43, 0x73, 0x01, 0x50, 0x15, 0x00, button, 0xF7};
  };
  const struct {
    const char* name;
    Input in;
    // The source decides what the same record does. Start (0xFA) locates to 0 and signals 4 under
    // source 0, signals only 7 under source 1, and under source 2 sets the start position and
    // signals 5.
    std::uint32_t source;
    std::uint32_t bits;
    // The first remote assignment works even when this is false. The second one works only when it
    // is true, and otherwise its controller message passes on like any other.
    bool remoteOn;
    // Taken with an empty log is a result of its own: a handler claimed the record but did
    // nothing, as for MMC play on port 2 when the sync port is 1. Pass means that no handler
    // wanted it, and Filtered that the input filter stopped it.
    InputVerdict verdict;
    // The order of the lines counts, for example a target must be set before the signal that
    // follows it. Song position 16 gives 3840 because each step is a sixteenth note, here 240
    // ticks.
    std::vector<std::string> expected;
  } cases[] = {
      {"song position 16", {0xF2 | (16 << 8)}, 0, 0, true, InputVerdict::Taken,
       {"target 3840", "signal 3"}},
      {"start, internal", {0xFA}, 0, 0, true, InputVerdict::Taken,
       {"target 0", "signal 3", "signal 4"}},
      {"start, time code", {0xFA}, 1, 0, true, InputVerdict::Taken, {"signal 7"}},
      {"start, MIDI clock", {0xFA}, 2, 0, true, InputVerdict::Taken, {"start 0", "signal 5"}},
      {"continue, MIDI clock", {0xFB, {}, 0, 720}, 2, 0, true, InputVerdict::Taken,
       {"start 720", "signal 5"}},
      {"stop", {0xFC}, 0, 1, true, InputVerdict::Taken, {"post 1255 2 0"}},
      {"MMC play, sync port", {0xF0, mmcPlay, 1}, 0, 0, true, InputVerdict::Taken, {"signal 4"}},
      {"MMC play, other port", {0xF0, mmcPlay, 2}, 0, 0, true, InputVerdict::Taken, {}},
      {"MMC play, MIDI clock", {0xF0, mmcPlay, 1}, 2, 0, true, InputVerdict::Taken,
       {"target 960", "start 960", "signal 3", "signal 8"}},
      {"MMC record strobe", {0xF0, {0x7F, 0x10, 0x06, 0x06, 0xF7}, 1}, 0, 1, true,
       InputVerdict::Taken, {"post 1255 2 3"}},
      {"MMC record exit while stopped", {0xF0, {0x7F, 0x10, 0x06, 0x07, 0xF7}, 1}, 0, 1, true,
       InputVerdict::Taken, {}},
      {"MMC locate one second", {0xF0, mmcLocate, 1}, 0, 0, true, InputVerdict::Taken,
       {"target 1000", "signal 3"}},
      {"MMC write with a bitmap",
       {0xF0, {0x7F, 0x7F, 0x06, 0x40, 0x05, 0x4F, 0x02, 0x00, 0x01, 0xF7}, 1}, 0, 0, true,
       InputVerdict::Taken, {"bitmap 0 1", "post 1255 6 0"}},
      {"MMC write field running past the end",
       {0xF0, {0x7F, 0x7F, 0x06, 0x40, 0x05, 0x4F, 0x09, 0x00, 0x01, 0xF7}, 1}, 0, 0, true,
       InputVerdict::Taken, {}},
      {"panel byte 9", {0xF0, panel(9)}, 0, 0, true, InputVerdict::Taken, {"post 1581 10 0"}},
      {"panel byte 10", {0xF0, panel(10)}, 0, 0, true, InputVerdict::Taken, {"post 1581 10 0"}},
      {"panel byte 12", {0xF0, panel(12)}, 0, 0, true, InputVerdict::Taken, {}},
      {"panel byte 0", {0xF0, panel(0)}, 0, 0, true, InputVerdict::Taken, {"post 1581 5 0"}},
      {"time code locked, time code sync", {0x10, {}, 0, 0, 0x00000200}, 1, 0, true,
       InputVerdict::Taken, {"start 2000", "signal 6"}},
      {"time code locked, internal", {0x10, {}, 0, 0, 0x00000200}, 0, 0, true,
       InputVerdict::Taken, {}},
      {"time code lost", {0x11}, 1, 1, true, InputVerdict::Taken, {"signal 9"}},
      {"full frame while playing", {0xF0, fullFrame, 1}, 1, 1, true, InputVerdict::Taken,
       {"signal 1", "target 2000", "signal 3"}},
      {"full frame, other port", {0xF0, fullFrame, 3}, 1, 1, true, InputVerdict::Taken, {}},
      {"remote first entry, enable off", {0xB2 | (20 << 8) | (127 << 16), {}, 4}, 0, 0, false,
       InputVerdict::Taken, {"command 0", "signal 11"}},
      {"remote second entry, enable off", {0xB2 | (21 << 8) | (127 << 16), {}, 4}, 0, 0, false,
       InputVerdict::Pass, {}},
      {"remote second entry, enable on", {0xB2 | (21 << 8) | (127 << 16), {}, 4}, 0, 0, true,
       InputVerdict::Taken, {"command 1", "signal 11"}},
      {"controller on another channel", {0xB3 | (21 << 8) | (127 << 16), {}, 4}, 0, 0, true,
       InputVerdict::Pass, {}},
      {"note filtered", {0x90 | (60 << 8) | (1 << 16)}, 0, 0, true, InputVerdict::Filtered, {}},
      {"pitch bend passes", {0xE0}, 0, 0, true, InputVerdict::Pass, {}},
  };
  for (const auto& c : cases) {
    hostmidi::InputContext context;
    context.sync.syncSource = c.source;
    // The MMC and full frame rows act only when their record arrives on this port.
    context.sync.inputPort = 1;
    context.remote.on = c.remoteOn;
    context.remote.channel = 2;
    // The controller number is in the low byte and the value in the high byte. 127 * 256 + 20
    // therefore matches a record with data bytes 20 and 127, sent on channel 2 to port 4.
    context.remote.assignments[0] = 127 * 256 + 20;
    context.remote.assignments[1] = 127 * 256 + 21;
    context.remotePortIndex = 4;
    context.inputFilter = 0x01;
    context.transportBits = c.bits;
    // MMC play under MIDI clock must locate to this position, hence 960 as both target and start
    // in that row.
    context.playPosition = 960;
    // Reference time counts 100 ns units, so one second is 10,000,000 units and becomes tick 1000.
    // The time code rows at two seconds therefore expect 2000.
    context.refTimeToTick = [](std::int64_t t) { return std::int32_t(t / 10'000); };
    core::CoreMidiEvent record;
    record.message = c.in.message;
    record.port = c.in.port;
    record.time = c.in.time;
    record.data = c.in.data.empty() ? nullptr : c.in.data.data();
    record.length = c.in.data.empty() ? c.in.length : DWORD(c.in.data.size());
    RecordingActions actions;
    EXPECT_EQ(hostmidi::OfferToHandlers(record, context, actions), c.verdict) << c.name;
    EXPECT_EQ(actions.log, c.expected) << c.name;
  }
}

// The high bits of the hour byte select the frame rate: 0x00 is 24, 0x20 is 25, 0x40 is 30 with
// dropped frames and 0x60 is 30. A sub-frame is a hundredth of a frame, so 5 frames and 10
// sub-frames at 25 give 2,000,000 + 40,000.
TEST(MidiInputHandlers, TimeCodeToReferenceTime) {
  const struct {
    BYTE h, m, s, f, sf;
    // With dropped frames, minute 1 has no frames 0 and 1, so frame 4 counts as 2 and gives
    // 600,666,666. Minute 10 drops nothing, and there frame 4 counts in full. In the last row the
    // frame byte 0x23 counts as 3 and the sub-frames are left out.
    std::int64_t expected;
  } cases[] = {
      {0x01, 0, 0, 0, 0, 36'000'000'000LL},
      {0x00, 0, 1, 12, 0, 10'000'000 + 12 * 10'000'000 / 24},
      {0x20, 0, 0, 5, 10, 5 * 10'000'000 / 25 + 10 * 100'000 / 25},
      {0x60, 0, 0, 15, 0, 15 * 10'000'000 / 30},
      {0x40, 1, 0, 1, 7, 60 * 10'000'000LL},          // drop frame: frames 0 and 1 add nothing
      {0x40, 1, 0, 4, 0, 600'000'000LL + 2 * 10'000'000 / 30},
      {0x40, 10, 0, 4, 0, 6'000'000'000LL + 4 * 10'000'000 / 30},
      {0x00, 0, 0x45, 0x23, 9, 3 * 10'000'000 / 24},  // seconds bit 6, no sub-frames
  };
  for (const auto& c : cases)
    EXPECT_EQ(hostmidi::MtcToReferenceTime(c.h, c.m, c.s, c.f, c.sf), c.expected)
        << int(c.h) << ":" << int(c.m) << ":" << int(c.s) << ":" << int(c.f);
}

// Each byte carries seven tracks, and the first byte starts with track 1 at bit 5. The track is
// byte * 7 + bit - 4, so bit 0 of the second byte is track 3. The result is indexed by track
// number, from 1.
TEST(MidiInputHandlers, RecordReadyBitmap) {
  auto ready = hostmidi::RecordReadyTracks({0x00, 0x01}, 16);
  for (std::size_t i = 1; i <= 16; ++i) EXPECT_EQ(ready[i], i == 3) << i;
  ready = hostmidi::RecordReadyTracks({0x60}, 4);
  EXPECT_TRUE(ready[1] && ready[2]);
  EXPECT_FALSE(ready[3] || ready[4]);
  // A full second byte covers tracks 3 to 9. Tracks 10 to 12 lie past the end of the data and must
  // read as not ready.
  ready = hostmidi::RecordReadyTracks({0x00, 0x7F}, 12);
  for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(ready[i], i >= 3 && i <= 9) << i;
}

} // namespace
