// The input engine on loopback ports: records, system-exclusive buffers, what never reaches
// the host, receive buffer counts and buffer recycling.
#include "core/CoreMidiIn.h"
#include "core/tests/CoreRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::CoreMidiEvent;
using core::testing::CoreRig;

// Empties the queue in the order of arrival. Read alone does not advance, so without the Release
// the loop would get the first record for ever. Only the data pointer is copied with a record, so
// callers look at messages, times and counts, not at data bytes.
std::vector<CoreMidiEvent> TakeAll(core::CoreMidiIn& in) {
  std::vector<CoreMidiEvent> events;
  CoreMidiEvent event;
  while (in.Read(event)) {
    events.push_back(event);
    in.Release();
  }
  return events;
}

TEST(CoreMidiIn, SystemExclusiveBecomesOneRecordWithoutItsLeadingByte) {
  CoreRig rig;
  midi::MidiOutput& sender = rig.OpenInput(1);
  const BYTE sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  sender.SendLong(sysex, sizeof sysex);
  const BYTE unframed[] = {0x10, 0x20, 0xF7};
  sender.SendLong(unframed, sizeof unframed);
  rig.Flush();
  CoreMidiEvent event;
  // A marker that Read must not touch: input has no track, and the field keeps what the caller put
  // there.
  event.track = 77;
  ASSERT_TRUE(rig.engines->in.Read(event));
  EXPECT_EQ(event.message, 0xF0u);
  ASSERT_EQ(event.length, 5u);
  EXPECT_EQ(std::vector<BYTE>(event.data, event.data + 5),
            (std::vector<BYTE>{0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(event.port, 1);
  EXPECT_EQ(event.track, 77) << "left as the caller had it";
  CoreMidiEvent again;
  ASSERT_TRUE(rig.engines->in.Read(again));
  EXPECT_EQ(again.data, event.data) << "reading twice without a release gives the same record";
  rig.engines->in.Release();
  ASSERT_TRUE(rig.engines->in.Read(event));
  EXPECT_EQ(event.message, 0xF7u) << "a buffer that does not start with F0 keeps all its bytes";
  EXPECT_EQ(event.length, 3u);
  rig.engines->in.Release();
  EXPECT_FALSE(rig.engines->in.Read(event));
}

TEST(CoreMidiIn, TimingClockAndQuarterFramesNeverReachTheHost) {
  CoreRig rig;
  midi::MidiOutput& sender = rig.OpenInput(1);
  rig.StartClock();
  rig.engines->timebase.TransportCommand(1, 0);
  rig.Run(10);
  // Five messages go in and three come out: 0xF8 and the quarter frame 0xF1 with data 0x21 are
  // held back. The status is in the lowest byte, so 0x403C90 is a note-on (0x90) of note 0x3C with
  // velocity 0x40.
  for (DWORD message : {0xF8u, 0x21F1u, 0xFAu, 0x403C90u, 0xFEu}) sender.SendShort(message);
  rig.Flush();
  const std::vector<CoreMidiEvent> events = TakeAll(rig.engines->in);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].message, 0xFAu);
  EXPECT_EQ(events[1].message, 0x403C90u);
  EXPECT_EQ(events[2].message, 0xFEu);
  EXPECT_EQ(events[1].time, rig.engines->timebase.SongTicksNow()) << "song ticks at arrival";
  // At 960 ticks per 500 ms, 40 ms make 76.8 ticks, and the fraction is dropped.
  EXPECT_EQ(events[1].wait, 76) << "free-running ticks at arrival (40 ms)";
}

TEST(CoreMidiIn, ReceiveBufferCountFollowsTheBufferSize) {
  // The buffers share one mebibyte, but there are at least four: 1048576 / 4096 is 256 and 1048576
  // / 65536 is 16, while a size of 1048576 would give one and gets four.
  const struct {
    LONG bytes;
    std::size_t buffers;
  } cases[] = {{4096, 256}, {8192, 128}, {65536, 16}, {1048576, 4}};
  CoreRig rig;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(rig.engines->in.SetSysExBuffer(c.bytes));
    ASSERT_TRUE(rig.engines->in.OpenPort(1));
    EXPECT_EQ(rig.engines->in.PortBufferCount(1), c.buffers);
    EXPECT_FALSE(rig.engines->in.SetSysExBuffer(c.bytes * 2)) << "refused while a port is open";
    // The next case sets another size, which is accepted only with the port closed.
    ASSERT_TRUE(rig.engines->in.ClosePort(1));
  }
}

TEST(CoreMidiIn, ReturnedBuffersAreRecycledToTheirDevice) {
  CoreRig rig;
  ASSERT_TRUE(rig.engines->in.SetSysExBuffer(1048576)); // 4 receive buffers
  core::CoreMidiSettings settings;
  rig.engines->in.GetSettings(settings);
  settings.inputBuffers = 1;
  ASSERT_TRUE(rig.engines->in.SetSettings(settings));
  midi::MidiOutput& sender = rig.OpenInput(1);
  const BYTE sysex[] = {0xF0, 0x01, 0xF7};
  for (int round = 0; round < 3; ++round) {
    // Six messages for four buffers: the last two find none free and are lost.
    for (int i = 0; i < 6; ++i) sender.SendLong(sysex, sizeof sysex);
    rig.Flush();
    EXPECT_EQ(TakeAll(rig.engines->in).size(), 4u) << "four buffers until they come back";
    // Runs the recycling by hand. If a buffer failed to return to its device, the next round would
    // count fewer than four records.
    rig.engines->in.RecycleStep();
  }
}

} // namespace
