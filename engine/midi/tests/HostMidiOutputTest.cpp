// The live output path against a fake core: event encoding with filters, held notes,
// system-exclusive chunking, flush order and failure, silencing.
#include "engine/midi/HostMidiOutput.h"
#include "song/tests/FakeCoreMain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hostmidi::HostMidiOutput;
using hostmidi::CPendingMidiQueue;
using song::SongEventData;
using song::testing::FakeCoreMain;

// Queues events and raw messages through HostMidiOutput, flushes them into a fake core and
// compares the calls it logged with packed MIDI words. Rig ties queue, output and core together.
// Its Sent method flushes and then empties the log, so each reading covers only what went out
// since the last one. The tests that need data, length or port as well as the message word read
// core.calls directly.
SongEventData Event(std::uint32_t type, std::uint8_t d1 = 0, std::uint8_t d2 = 0,
                    std::uint8_t d3 = 0, std::uint8_t d4 = 0) {
  SongEventData e;
  e.type = type;
  e.data[0] = d1;
  e.data[1] = d2;
  e.data[2] = d3;
  e.data[3] = d4;
  return e;
}

struct Rig {
  // Members are built in declaration order, so queue must stand before out, which is constructed
  // from it.
  CPendingMidiQueue queue{CPendingMidiQueue::Kind::Immediate};
  HostMidiOutput out{queue};
  FakeCoreMain core;

  std::vector<DWORD> Sent() {
    // A failed flush is reported with EXPECT because the ASSERT macros can only be used in
    // functions that return void.
    EXPECT_TRUE(out.Flush(&core));
    std::vector<DWORD> messages;
    for (const auto& call : core.calls) messages.push_back(call.event.message);
    core.calls.clear();
    return messages;
  }
};

using core::ShortMessage;

// The channel argument 0x15 must end up as channel 5, so only its low four bits may reach the
// status byte: 0x90 becomes 0x95, not 0xA5. One-byte messages must drop the second data byte,
// which is why program and pressure pass 99 and expect 0.
TEST(HostMidiOutput, EncodesEachTypeAndHonoursFilters) {
  const struct {
    const char* name;
    SongEventData event;
    std::uint32_t filter;
    // Order matters here. Controllers 99 and 98, or 101 and 100, must come before 6 and 38, and
    // the bank controllers 0 and 32 before the program change. A patch is filtered by part:
    // blocking controllers leaves the program change, and blocking programs leaves the two bank
    // messages.
    std::vector<DWORD> expected;
  } cases[] = {
      {"nrpn", Event(MPNRPN, 1, 2, 3, 4), 0,
       {ShortMessage(0xB5, 99, 1), ShortMessage(0xB5, 98, 2), ShortMessage(0xB5, 6, 3),
        ShortMessage(0xB5, 38, 4)}},
      {"rpn", Event(MPRPN, 0, 0, 2, 0), 0,
       {ShortMessage(0xB5, 101, 0), ShortMessage(0xB5, 100, 0), ShortMessage(0xB5, 6, 2),
        ShortMessage(0xB5, 38, 0)}},
      {"rpn blocked", Event(MPRPN, 0, 0, 2, 0), hostmidi::kFilterControllers, {}},
      {"patch", Event(MPPATCH, 121, 1, 5), 0,
       {ShortMessage(0xB5, 0, 121), ShortMessage(0xB5, 32, 1), ShortMessage(0xC5, 5)}},
      {"patch, controllers blocked", Event(MPPATCH, 121, 1, 5), hostmidi::kFilterControllers,
       {ShortMessage(0xC5, 5)}},
      {"patch, program blocked", Event(MPPATCH, 121, 1, 5), hostmidi::kFilterProgram,
       {ShortMessage(0xB5, 0, 121), ShortMessage(0xB5, 32, 1)}},
      {"note on", Event(MPNOTE_ON, 60, 100), 0, {ShortMessage(0x95, 60, 100)}},
      {"note off", Event(MPNOTE_OFF, 60, 64), 0, {ShortMessage(0x85, 60, 64)}},
      {"note blocked", Event(MPNOTE_ON, 60, 100), hostmidi::kFilterNotes, {}},
      {"poly", Event(MPPOLY_AFTER, 60, 9), 0, {ShortMessage(0xA5, 60, 9)}},
      {"controller", Event(MPCNTRL_CHNG, 7, 90), 0, {ShortMessage(0xB5, 7, 90)}},
      {"program", Event(MPPROG_CHNG, 8, 99), 0, {ShortMessage(0xC5, 8, 0)}},
      {"pressure", Event(MPAFTER_TOUCH, 40, 99), 0, {ShortMessage(0xD5, 40, 0)}},
      {"pressure blocked", Event(MPAFTER_TOUCH, 40), hostmidi::kFilterChannelPressure, {}},
      {"bend", Event(MPPITCH_BEND, 0, 64), 0, {ShortMessage(0xE5, 0, 64)}},
      {"bend blocked", Event(MPPITCH_BEND, 0, 64), hostmidi::kFilterPitchBend, {}},
      {"meta", Event(MPMETA), 0, {}},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.out.SendEvent(c.event, 2, 0x15, c.filter);
    EXPECT_EQ(rig.Sent(), c.expected) << c.name;
  }
}

// A chunk size of 128 leaves 127 data bytes for each piece. The first piece has status 0xF0 and
// the later ones 0xF7, so 300 bytes become 127 + 127 + 46, and 128 bytes need a second piece for
// the one left over.
TEST(HostMidiOutput, SysExChunksAtChunkSize128) {
  const struct {
    std::uint32_t length;
    std::vector<std::pair<BYTE, std::uint32_t>> chunks;
  } cases[] = {
      {300, {{0xF0, 127}, {0xF7, 127}, {0xF7, 46}}},
      {128, {{0xF0, 127}, {0xF7, 1}}},
      {127, {{0xF0, 127}}},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.out.SetSysExChunkSize(128);
    std::vector<std::uint8_t> bytes(c.length);
    // The counting pattern makes a lost, repeated or swapped piece visible when the pieces are
    // joined, and the mask keeps each value in the seven bits of a MIDI data byte.
    for (std::uint32_t i = 0; i < c.length; ++i) bytes[i] = static_cast<std::uint8_t>(i & 0x7F);
    SongEventData e = Event(MPSYS_EX1);
    e.longData = bytes.data();
    e.longSize = c.length;
    rig.out.SendEvent(e, 1, 0, 0);
    ASSERT_TRUE(rig.out.Flush(&rig.core));
    // This has to stop the test on a mismatch, because the loop below indexes calls by the
    // expected number of pieces.
    ASSERT_EQ(rig.core.calls.size(), c.chunks.size()) << c.length;
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      const auto& call = rig.core.calls[i];
      EXPECT_EQ(call.method, "SendImmediateWithData");
      EXPECT_EQ(core::StatusOf(call.event.message), c.chunks[i].first) << c.length << " " << i;
      EXPECT_EQ(call.event.length, c.chunks[i].second) << c.length << " " << i;
      joined.insert(joined.end(), call.data.begin(), call.data.end());
    }
    EXPECT_EQ(joined, bytes) << "the pieces join to the message";
  }
}

TEST(HostMidiOutput, LongMessagesThatCannotBeSplitAreRefused) {
  Rig rig;
  std::vector<BYTE> bytes(10, 1);
  // Ten bytes at chunk size 10 do not fit, since a piece holds only nine, so the message would
  // need splitting.
  rig.out.SetSysExChunkSize(10);
  EXPECT_FALSE(rig.out.QueueLong(0, 0xFF, bytes.data(), 10)) << "only 0xF0 messages are split";
  // At chunk size 1 no room is left for data, so even a 0xF0 message is refused.
  rig.out.SetSysExChunkSize(1);
  EXPECT_FALSE(rig.out.QueueLong(0, 0xF0, bytes.data(), 10));
  EXPECT_EQ(rig.queue.GetCount(), 0u);
  // Chunk size 11 holds exactly ten data bytes. Nothing needs splitting, and the 0xFF message is
  // accepted as one entry.
  rig.out.SetSysExChunkSize(11);
  EXPECT_TRUE(rig.out.QueueLong(0, 0xFF, bytes.data(), 10));
  EXPECT_EQ(rig.queue.GetCount(), 1u);
}

TEST(HostMidiOutput, HeldNotesCountAndSilence) {
  Rig rig;
  rig.out.SendEvent(Event(MPNOTE_ON, 60, 100), 4, 1, 0);
  rig.out.SendEvent(Event(MPNOTE_ON, 60, 90), 4, 1, 0);
  rig.out.SendEvent(Event(MPNOTE_ON, 62, 90), 4, 1, 0);
  rig.out.SendEvent(Event(MPNOTE_ON, 62, 0), 4, 1, 0);   // velocity 0 ends it
  rig.out.SendEvent(Event(MPNOTE_OFF, 70, 0), 4, 1, 0);  // never held: no change
  // Held notes are counted, not flagged: two note-ons for key 60 give 2. The counts are already
  // right here, before anything has been flushed.
  EXPECT_EQ(rig.out.HeldCount(1, 60), 2u);
  EXPECT_EQ(rig.out.HeldCount(1, 62), 0u);
  EXPECT_EQ(rig.out.HeldCount(1, 70), 0u);
  // Empties the queue and the log, so that the calls checked below come from the silencing alone.
  rig.Sent();

  rig.out.SilenceHeldNotes(7, &rig.core);
  // One message goes out for each count, so key 60 is ended twice. The messages are note-ons with
  // velocity 0, sent to the port given to SilenceHeldNotes and not to the 4 used when the notes
  // were sent.
  ASSERT_EQ(rig.core.calls.size(), 2u);
  for (const auto& call : rig.core.calls) {
    EXPECT_EQ(call.event.message, ShortMessage(0x91, 60, 0));
    EXPECT_EQ(call.event.port, 7);
  }
  EXPECT_EQ(rig.out.HeldCount(1, 60), 0u);
}

TEST(HostMidiOutput, RefusedFlushKeepsTheRestInOrder) {
  Rig rig;
  for (BYTE n = 60; n < 64; ++n) rig.out.QueueShort(0, 0x90, n, 1);
  // The core takes keys 60 and 61 and refuses 62. The flush then fails, and 62 and 63 must stay
  // queued.
  rig.core.acceptBeforeRefusing = 2;
  EXPECT_FALSE(rig.out.Flush(&rig.core));
  EXPECT_EQ(rig.queue.GetCount(), 2u);
  rig.core.acceptBeforeRefusing = -1;
  // The log was not cleared after the failed flush, so this reading has all four notes. It would
  // show a repeat if an accepted note had stayed in the queue.
  const auto rest = rig.Sent();
  EXPECT_EQ(rest, (std::vector<DWORD>{ShortMessage(0x90, 60, 1), ShortMessage(0x90, 61, 1),
                                      ShortMessage(0x90, 62, 1), ShortMessage(0x90, 63, 1)}));
}

} // namespace
