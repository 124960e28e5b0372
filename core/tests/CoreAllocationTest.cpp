// The clock's path, the pump and the device callbacks allocate nothing: a few hundred ticks of
// scheduled notes, controllers, system-exclusive data, immediate and thru output, time code
// output and incoming messages run with every operator new counted.
#include "platform/sys/tests/CountingNew.h"
#include "core/tests/CoreRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// References to the counters the replacement operator new works with, so a write through these
// names switches and resets its counting directly.
std::atomic<bool>& g_counting = sys::test::g_countAllocations;
std::atomic<long>& g_allocations = sys::test::g_allocationCount;
} // namespace

namespace {

using core::ShortMessage;

// Ports, tracks, thru, sync and the first clock tick are all set up before counting starts, so
// only the running paths are measured.
TEST(CoreAllocation, ClockPumpAndCallbacksAllocateNothing) {
  core::testing::CoreRig rig(3);
  ASSERT_TRUE(rig.engines->out.OpenPort(0)); // nobody listens: the loopback drops it
  ASSERT_TRUE(rig.engines->out.OpenPort(2));
  midi::MidiOutput& sender = rig.OpenInput(1);
  // Two tracks, since the rounds alternate between tracks 0 and 1 and a record beyond the track
  // count would be dropped before it reached the code under test.
  const DWORD tracks[] = {0, 0};
  ASSERT_TRUE(rig.engines->out.SetTrackStates(2, tracks));
  core::CoreThruSelection thru;
  thru.port = 2;
  ASSERT_TRUE(rig.engines->out.SetThru(thru));
  core::CoreSyncSettings sync;
  sync.syncOutput = core::kOutputTimeCode;
  sync.syncOutPort = 2;
  ASSERT_TRUE(rig.engines->SetSyncSettings(sync));
  rig.StartClock();
  rig.engines->timebase.TransportCommand(1, 0);
  const BYTE sysex[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  // Type 0x51 and a three-byte tempo: 0x07A120 is 500000 microseconds per quarter note.
  const BYTE tempo[] = {0x51, 0x07, 0xA1, 0x20};
  rig.Run(1);

  g_allocations = 0;
  g_counting = true;
  for (int round = 0; round < 300; ++round) {
    core::CoreMidiEvent event;
    event.track = round % 2;
    event.wait = 3;
    event.message = ShortMessage(0x90, static_cast<BYTE>(40 + round % 40), 90);
    rig.engines->out.Schedule(event, false);
    event.wait = 0;
    event.message = ShortMessage(0x80, static_cast<BYTE>(40 + round % 40), 0);
    rig.engines->out.Schedule(event, false);
    event.message = ShortMessage(0xB0, 7, static_cast<BYTE>(round % 128));
    rig.engines->out.Schedule(event, false);
    // Rounds 0, 10, 20 and so on, 30 of the 300, also carry data records.
    if (round % 10 == 0) {
      event.message = 0xF0;
      event.data = sysex;
      event.length = sizeof sysex;
      rig.engines->out.Schedule(event, true);
      event.message = 0xFF;
      event.data = tempo;
      event.length = sizeof tempo;
      rig.engines->out.Schedule(event, true);
      // The same record goes on to carry short messages, so it must not keep pointing at the tempo
      // bytes.
      event.data = nullptr;
      event.length = 0;
    }
    event.message = ShortMessage(0xE0, 0, 64);
    rig.engines->out.SendImmediate(event, false);
    sender.SendShort(ShortMessage(0x91, 60, 64));
    sender.SendShort(0xF8);
    rig.Run(1);
  }
  rig.Flush();
  rig.Run(1);
  // Counting ends before the expectation, so nothing gtest allocates can enter the total.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
