// The output engine on a virtual clock and loopback ports: wait counts, transposition and
// folding, the sounding-note table, system-exclusive holds, track states, the stop action, the
// untimed and thru queues, and the table and selection rules.
#include "core/CoreMidiOut.h"
#include "core/tests/CoreRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::ShortMessage;
using core::testing::CoreRig;

// Packs a track's setting as SetTrackStates takes it: transposition in the high 16 bits, state in
// the low 16. The narrowing cast keeps a negative value within its half: -12 becomes 0xFFF4 and
// the word 0xFFF40000.
DWORD TrackWord(LONG transpose, DWORD state = 0) {
  return (static_cast<DWORD>(static_cast<std::uint16_t>(transpose)) << 16) | state;
}

// A running clock with output port 0 open and `tracks` tracks without transposition.
struct RunningRig : CoreRig {
  // Leaves a rig whose transport already runs. The first tick is run here and whatever it sent is
  // cleared, so a test sees only the output of its own records.
  explicit RunningRig(std::size_t tracks = 4, LONG resolution = 960) {
    OpenOutput(0);
    engines->timebase.SetClockResolution(resolution);
    std::vector<DWORD> words(tracks, TrackWord(0));
    engines->out.SetTrackStates(static_cast<LONG>(words.size()), words.data());
    StartClock();
    engines->timebase.TransportCommand(1, 0);
    Run(1);
    Heard(0).Clear();
  }
  // Queues a data record with its status in `message` and the remaining bytes in `data`. The
  // vector dies when this returns, so the method relies on Schedule having taken the bytes over by
  // then.
  bool ScheduleData(LONG track, BYTE status, std::vector<BYTE> data) {
    core::CoreMidiEvent event;
    event.track = track;
    event.message = status;
    event.length = static_cast<DWORD>(data.size());
    event.data = data.data();
    return engines->out.Schedule(event, true);
  }
  std::vector<DWORD> Shorts() { return Heard(0).Shorts(); }
};

TEST(CoreMidiOut, WaitCountLeavesThatManyPumpPasses) {
  // At resolution 24 and 500000 microseconds a tick lasts 20.8 ms: one pass per 21 ms.
  RunningRig rig(1, 24);
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 100));
  rig.Schedule(0, 3, 0, 0, ShortMessage(0x90, 62, 100));
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 64, 100));
  // The first pass sends note 60 and meets the wait of 3. Three passes go by before the fourth
  // sends note 62. Note 64 has no wait of its own but stays behind it in the queue, so both leave
  // together and the count jumps from 1 to 3.
  const std::size_t expected[] = {1, 1, 1, 3};
  for (std::size_t count : expected) {
    rig.Run(1, 21);
    EXPECT_EQ(rig.Shorts().size(), count);
  }
}

TEST(CoreMidiOut, TranspositionAndFolding) {
  const struct {
    LONG trackTranspose, master;
    BYTE note, sent;
  } cases[] = {
      {128, 12, 60, 60},  // no transposition on this track, whatever the master says
      {12, 0, 120, 120},  // 132 folds down to 120
      {-12, 0, 5, 5},     // -7 folds up to 5
      {5, 2, 60, 67},
      {-3, -4, 60, 53},
  };
  // Track and master transposition add up: 60 + 5 + 2 is 67 and 60 - 3 - 4 is 53. A result outside
  // 0 to 127 moves by whole octaves until it fits, so the note name is kept: 132 - 12 is 120.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trackTranspose);
    // A new rig for each case, so no sounding note or transposition carries over.
    RunningRig rig;
    ASSERT_TRUE(rig.engines->out.SetTrackTranspose(0, c.trackTranspose));
    rig.engines->out.SetMasterTranspose(c.master);
    rig.Schedule(0, 0, 0, 0, ShortMessage(0x93, c.note, 90));
    rig.Run(1);
    EXPECT_EQ(rig.Shorts(), std::vector<DWORD>{ShortMessage(0x93, c.sent, 90)});
  }
}

TEST(CoreMidiOut, NoteOffKeepsTheTranspositionOfItsNoteOn) {
  RunningRig rig;
  rig.engines->out.SetTrackTranspose(0, 12);
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 90));
  rig.Run(1);
  // The track's transposition changes while the note sounds. Computed afresh, the end would go to
  // note 60 and leave 72 hanging; the table of sounding notes supplies 72 instead. It also goes
  // out as a real note-off, 0x80, although a note-on was scheduled.
  rig.engines->out.SetTrackTranspose(0, 0);
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 0)); // a note-on of velocity 0 ends it
  rig.Run(1);
  EXPECT_EQ(rig.Shorts(),
            (std::vector<DWORD>{ShortMessage(0x90, 72, 90), ShortMessage(0x80, 72, 0)}));
  EXPECT_EQ(rig.engines->out.SoundingNotes(), 0u);
}

TEST(CoreMidiOut, NoteOffWithoutItsNoteOnSendsNothing) {
  RunningRig rig;
  // Each of the following note-offs differs from this note in just one of track, channel and note
  // number, so all three must match for a note to end.
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 90));
  rig.Schedule(0, 0, 1, 0, ShortMessage(0x80, 60, 0)); // another track
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x81, 60, 0)); // another channel
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x80, 61, 0)); // another note
  rig.Run(1);
  EXPECT_EQ(rig.Shorts(), std::vector<DWORD>{ShortMessage(0x90, 60, 90)});
  EXPECT_EQ(rig.engines->out.SoundingNotes(), 1u);
}

TEST(CoreMidiOut, UnfinishedSystemExclusiveHoldsOutputUntilTheNextChunk) {
  RunningRig rig;
  // The data does not end in F7, which marks the message as unfinished. Other messages sent now
  // would land in the middle of it.
  ASSERT_TRUE(rig.ScheduleData(0, 0xF0, {0x41, 0x10, 0x42}));
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 90));
  rig.Schedule(0, 0, 0, 0, ShortMessage(0xB0, 7, 100));
  rig.Run(1);
  EXPECT_TRUE(rig.Shorts().empty()) << "held behind the unfinished message";
  // Status 0xF7 continues the message: its bytes go out as they are, while the F0 of the first
  // chunk is put in front of its data.
  ASSERT_TRUE(rig.ScheduleData(0, 0xF7, {0x12, 0xF7}));
  rig.Run(1);
  EXPECT_EQ(rig.Heard(0).Longs(),
            (std::vector<std::vector<BYTE>>{{0xF0, 0x41, 0x10, 0x42}, {0x12, 0xF7}}));
  EXPECT_EQ(rig.Shorts(),
            (std::vector<DWORD>{ShortMessage(0x90, 60, 90), ShortMessage(0xB0, 7, 100)}))
      << "released in order by the final chunk";
  // Statuses keeps short and long messages in one common order, which the separate lists cannot
  // show.
  EXPECT_EQ(rig.Heard(0).Statuses().front(), 0xF0);
}

TEST(CoreMidiOut, UnfinishedSystemExclusiveHoldsAtMostTheSendInterval) {
  RunningRig rig;
  ASSERT_TRUE(rig.ScheduleData(0, 0xF0, {0x41, 0x10}));
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 90));
  // This tick sends the chunk and the hold counts from it. Nine more ticks of 4 ms make 36 ms,
  // still within the limit of 40; two more make 44, and the note is let go though no final chunk
  // came.
  rig.Run(1);
  rig.Run(9); // 36 ms
  EXPECT_TRUE(rig.Shorts().empty());
  rig.Run(2); // 44 ms: more than 40
  EXPECT_EQ(rig.Shorts(), std::vector<DWORD>{ShortMessage(0x90, 60, 90)});
}

TEST(CoreMidiOut, MutingATrackReleasesItsNotesAtOnce) {
  RunningRig rig;
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 90));
  rig.Schedule(0, 0, 1, 0, ShortMessage(0x90, 64, 90));
  rig.Run(1);
  rig.Heard(0).Clear();
  ASSERT_TRUE(rig.engines->out.SetTrackState(0, 1));
  // No tick has run since the state was set, so the note-off was sent within the call itself.
  EXPECT_EQ(rig.Shorts(), std::vector<DWORD>{ShortMessage(0x80, 60, 0)});
  EXPECT_EQ(rig.engines->out.SoundingNotes(), 1u) << "the other track sounds on";
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 62, 90));
  rig.Run(1);
  // The one message is still the note-off from the muting; note 62 added nothing.
  EXPECT_EQ(rig.Shorts().size(), 1u) << "a muted track's events are dropped";
  // The rig has four tracks, 0 to 3, so 4 is the first index outside.
  EXPECT_FALSE(rig.engines->out.SetTrackState(4, 1)) << "no such track";
}

TEST(CoreMidiOut, RecordsBeyondTheTrackCountAreDroppedCommandsIncluded) {
  RunningRig rig(2);
  // With two tracks, index 2 is the first one too many. The program change queued last must still
  // come out, which shows that dropped records do not block the queue.
  rig.Schedule(0, 0, 2, 0, ShortMessage(0x90, 60, 90));
  rig.Schedule(0, 0, 7, 0, 0x22); // a stop command on a track that does not exist
  rig.Schedule(0, 0, 1, 0, ShortMessage(0xC0, 5));
  rig.Run(1);
  EXPECT_EQ(rig.Shorts(), std::vector<DWORD>{ShortMessage(0xC0, 5)});
  // Had the command on track 7 been carried out, the transport would have stopped.
  EXPECT_EQ(rig.engines->timebase.State(), core::kStateRunning);
}

TEST(CoreMidiOut, TrackTransposeOutsideTheRangeMeansNone) {
  RunningRig rig;
  // A master other than 0 shows that "none" leaves it out as well: 128 sends 60, not 62.
  rig.engines->out.SetMasterTranspose(2);
  // 60 + 127 + 2 folds to 117 and 60 - 127 + 2 to 7; 128 and -128 mean none.
  const struct {
    LONG set;
    BYTE sent;
  } cases[] = {{127, 117}, {128, 60}, {-128, 60}, {-127, 7}};
  // 60 + 127 + 2 is 189, and six octaves less is 117; 60 - 127 + 2 is -65, and six octaves more is
  // 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    rig.Heard(0).Clear();
    ASSERT_TRUE(rig.engines->out.SetTrackTranspose(0, c.set));
    rig.Schedule(0, 0, 0, 0, ShortMessage(0x90, 60, 1));
    // Ends the note within its own case, so that the next one starts with no note sounding.
    rig.Schedule(0, 0, 0, 0, ShortMessage(0x80, 60, 0));
    rig.Run(1);
    EXPECT_EQ(rig.Shorts().front(), ShortMessage(0x90, c.sent, 1));
  }
  EXPECT_FALSE(rig.engines->out.SetTrackTranspose(9, 0));
}

TEST(CoreMidiOut, StopSendsAllNotesOffThenSustainOffOnEveryChannelOfEveryPort) {
  RunningRig rig;
  rig.OpenOutput(1);
  rig.Schedule(0, 0, 0, 0, ShortMessage(0x92, 60, 90));
  rig.Run(1);
  rig.Heard(0).Clear();
  // Everything expected below is sent during this call, as no tick follows it.
  rig.engines->timebase.TransportCommand(0, 0);
  std::vector<DWORD> expected{ShortMessage(0x82, 60, 0)};
  // The controller is the outer loop: 123 goes to all 16 channels before 64 goes to any. With the
  // note-off in front that makes 33 messages.
  for (BYTE controller : {BYTE{123}, BYTE{64}}) {
    for (BYTE channel = 0; channel < 16; ++channel) {
      expected.push_back(ShortMessage(static_cast<BYTE>(0xB0 | channel), controller, 0));
    }
  }
  EXPECT_EQ(rig.Heard(0).Shorts(), expected);
  // The note sounded on port 0 only, so port 1 gets the 32 controllers without a note-off.
  expected.erase(expected.begin());
  EXPECT_EQ(rig.Heard(1).Shorts(), expected);
}

TEST(CoreMidiOut, ImmediateEventsGoOutOnTheNextTickWithoutTheClockRunning) {
  CoreRig rig;
  rig.OpenOutput(0);
  // The clock ticks but no transport command follows, so song time stands still. Immediate events
  // must not depend on it.
  rig.StartClock();
  core::CoreMidiEvent event;
  event.port = 0;
  event.message = ShortMessage(0xB1, 10, 64);
  ASSERT_TRUE(rig.engines->out.SendImmediate(event, false));
  const std::vector<BYTE> sysex{0xF0, 0x43, 0x10, 0xF7};
  event.message = 0xF0;
  // Skips the F0, which `message` already carries; the listener must still hear all four bytes.
  event.data = sysex.data() + 1;
  event.length = 3;
  ASSERT_TRUE(rig.engines->out.SendImmediate(event, true));
  event.port = 1; // not open: dropped
  event.message = ShortMessage(0x90, 1, 1);
  // True means only that the event was queued. The closed port matters later, when the tick comes
  // to send it.
  ASSERT_TRUE(rig.engines->out.SendImmediate(event, false));
  rig.Run(1);
  EXPECT_EQ(rig.Heard(0).Shorts(), std::vector<DWORD>{ShortMessage(0xB1, 10, 64)});
  EXPECT_EQ(rig.Heard(0).Longs(), std::vector<std::vector<BYTE>>{sysex});
}

TEST(CoreMidiOut, FullQueueAndOversizedDataAreRefused) {
  CoreRig rig;
  core::CoreMidiSettings settings;
  // Small limits, so each can be reached on its own: three records, and one data buffer of 16
  // bytes, which 17 bytes just exceed.
  settings.scheduledRecords = 3;
  settings.scheduledBuffers = 1;
  settings.outputBufferBytes = 16;
  ASSERT_TRUE(rig.engines->out.SetSettings(settings));
  const std::vector<BYTE> big(17, 0x01);
  core::CoreMidiEvent event;
  event.message = 0xF0;
  event.data = big.data();
  event.length = 17;
  EXPECT_FALSE(rig.engines->out.Schedule(event, true)) << "longer than a data buffer";
  event.length = 10;
  EXPECT_TRUE(rig.engines->out.Schedule(event, true));
  // Two records are still free here, so the refusal comes from the data buffer alone.
  EXPECT_FALSE(rig.engines->out.Schedule(event, true)) << "no buffer has room";
  event.length = 0;
  EXPECT_TRUE(rig.engines->out.Schedule(event, false));
  // Records two and three; the data record above holds the first.
  EXPECT_TRUE(rig.engines->out.Schedule(event, false));
  EXPECT_FALSE(rig.engines->out.Schedule(event, false)) << "all three records in use";
  EXPECT_TRUE(rig.engines->out.FlushSchedule());
  event.length = 10;
  EXPECT_TRUE(rig.engines->out.Schedule(event, true)) << "a flush frees records and buffers";

  rig.OpenOutput(0);
  settings.outputBufferBytes = 32;
  EXPECT_FALSE(rig.engines->out.SetSettings(settings)) << "size changes wait for closed ports";
  EXPECT_FALSE(rig.engines->out.SetSysExOutput(64, 40));
  EXPECT_TRUE(rig.engines->out.SetSysExOutput(16, 60)) << "an unchanged size is fine";
}

TEST(CoreMidiOut, PortTableAndThruSelectionRules) {
  CoreRig rig(3);
  EXPECT_TRUE(rig.engines->out.SetPortCount(0));
  EXPECT_EQ(rig.engines->out.PortCount(), 0);
  EXPECT_FALSE(rig.engines->out.SetPortCount(4)) << "more ports than devices";
  ASSERT_TRUE(rig.engines->out.SetPortCount(3));
  // A refused count changes nothing, unlike a refused thru port further down, which resets the
  // selection.
  EXPECT_FALSE(rig.engines->out.SetPortCount(4));
  EXPECT_EQ(rig.engines->out.PortCount(), 3) << "the old table stays";
  EXPECT_FALSE(rig.engines->out.OpenPort(3));

  core::CoreThruSelection selection;
  selection.port = 1;
  ASSERT_TRUE(rig.engines->out.SetThru(selection));
  // The table has ports 0 to 2. The valid port 1 was set first so that its loss can be seen
  // afterwards.
  selection.port = 5;
  EXPECT_FALSE(rig.engines->out.SetThru(selection)) << "a bad index fails";
  core::CoreThruSelection read;
  rig.engines->out.GetThru(read);
  EXPECT_EQ(read.port, -1) << "and clears the thru port";
  // -1 is a valid choice meaning no thru port, so it succeeds where 5 failed.
  selection.port = -1;
  EXPECT_TRUE(rig.engines->out.SetThru(selection));
}

TEST(CoreMidiOut, ThruEchoesInputExceptTheExcludedChannelAndFilteredKinds) {
  const struct {
    LONG channel;
    DWORD filter;
    std::vector<DWORD> echoed;
  } cases[] = {
      {-1, 0, {ShortMessage(0x90, 60, 100), ShortMessage(0xB0, 7, 100), ShortMessage(0x80, 60, 0)}},
      {5, 0, {ShortMessage(0x95, 60, 100), ShortMessage(0xB5, 7, 100), ShortMessage(0x85, 60, 0)}},
      {-1, 0x09, {ShortMessage(0x80, 60, 0)}}, // note-ons and controllers blocked; note-offs never
  };
  // Channel -1 echoes a message on its own channel, while 5 moves it there: 0x90 becomes 0x95. The
  // message on channel 2 is missing from all three lists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    CoreRig rig;
    rig.OpenOutput(0);
    midi::MidiOutput& sender = rig.OpenInput(1);
    core::CoreThruSelection selection;
    selection.port = 0;
    selection.channel = c.channel;
    selection.excludedChannel = 2;
    selection.filter = c.filter;
    ASSERT_TRUE(rig.engines->out.SetThru(selection));
    rig.StartClock();
    sender.SendShort(ShortMessage(0x90, 60, 100));
    sender.SendShort(ShortMessage(0x92, 60, 100)); // the excluded channel
    sender.SendShort(ShortMessage(0xB0, 7, 100));
    sender.SendShort(ShortMessage(0x80, 60, 0));
    rig.Flush();
    // The echo is queued on arrival and leaves with the next tick, so the input has to be
    // delivered before the clock moves.
    rig.Run(1);
    EXPECT_EQ(rig.Heard(0).Shorts(), c.echoed);
    int queued = 0;
    core::CoreMidiEvent event;
    // Thru works beside the input queue: neither the filter nor the excluded channel takes
    // anything from what the host reads.
    while (rig.engines->in.Read(event)) {
      ++queued;
      rig.engines->in.Release();
    }
    EXPECT_EQ(queued, 4) << "the host gets every message, the excluded channel included";
  }
}

} // namespace
