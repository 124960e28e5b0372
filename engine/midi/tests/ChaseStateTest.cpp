// The chase folds a song's events before a position and sends what is in force, in order:
// controllers ascending, parameter numbers, data entry, pitch bend, polyphonic and channel
// pressure; programs and system-exclusive messages flush the stored state before them.
#include "engine/midi/ChaseState.h"
#include "engine/midi/HostMidiOutput.h"
#include "song/tests/FakeCoreMain.h"

#include <gtest/gtest.h>

namespace {

using core::ShortMessage;
using song::ChaseEvent;
using hostmidi::ChaseState;

// Builds one chase event on port 1, with the channel as an index from 0: channel 3 with
// MPPROG_CHNG comes out as status 0xC3. It leaves longData alone, so a system-exclusive event must
// have its bytes assigned afterwards.
ChaseEvent At(std::int32_t time, std::uint32_t type, std::uint8_t d1 = 0, std::uint8_t d2 = 0,
              std::uint8_t d3 = 0, std::uint8_t d4 = 0, std::uint32_t channel = 0) {
  ChaseEvent e;
  e.time = time;
  e.port = 1;
  e.channel = channel;
  e.event.type = type;
  e.event.data[0] = d1;
  e.event.data[1] = d2;
  e.event.data[2] = d3;
  e.event.data[3] = d4;
  return e;
}

struct ChaseRig {
  hostmidi::CPendingMidiQueue queue{hostmidi::CPendingMidiQueue::Kind::Immediate};
  hostmidi::HostMidiOutput out{queue};
  song::testing::FakeCoreMain core;

  // The chase hands its events to the output through the callback, but the core is passed only to
  // Flush, so nothing can reach it before that call. core.calls is not cleared here, so a second
  // Run on the same rig would return the earlier messages as well.
  std::vector<DWORD> Run(std::vector<ChaseEvent> events, bool skipVolume = false) {
    ChaseState chase(
        [this](const song::SongEventData& e, LONG port, std::uint32_t ch) {
          out.SendEvent(e, port, ch, 0);
        },
        skipVolume);
    chase.FoldAndSend(events);
    EXPECT_TRUE(out.Flush(&core));
    std::vector<DWORD> sent;
    for (const auto& call : core.calls) sent.push_back(call.event.message);
    return sent;
  }
};

TEST(ChaseState, SongStateGoesOutInOrder) {
  ChaseEvent sysEx = At(50, MPSYS_EX1);
  sysEx.longData = {0x7F, 0x7F, 0x04, 0x01, 0x00, 0x60, 0xF7};

  ChaseRig rig;
  // The last entry has time 5 but stands at the end of the list. Its controller 64 is still
  // expected ahead of the system-exclusive message at 50, which shows that the fold goes by time
  // and not by list order.
  const auto sent = rig.Run({
      At(10, MPCNTRL_CHNG, 7, 100),
      At(20, MPCNTRL_CHNG, 10, 64),
      At(30, MPCNTRL_CHNG, 7, 90),        // replaces the first volume
      At(40, MPRPN, 0, 0, 12, 0),          // bend range
      At(45, MPPITCH_BEND, 0, 80),
      At(46, MPAFTER_TOUCH, 33),
      At(47, MPPOLY_AFTER, 61, 5),
      sysEx,                               // flushes everything stored so far
      At(60, MPPATCH, 1, 2, 19),           // nothing stored: goes straight out
      At(70, MPCNTRL_CHNG, 11, 70),
      At(80, MPPITCH_BEND, 0, 60),
      At(5, MPCNTRL_CHNG, 64, 127),        // earlier in time, collected late
  });
  // MPRPN 0, 0, 12, 0 unfolds into controllers 101, 100, 6 and 38, and MPPATCH 1, 2, 19 into bank
  // controllers 0 and 32 followed by the program. The last two messages were stored after the
  // patch and go out when the fold ends.
  const std::vector<DWORD> expected = {
      ShortMessage(0xB0, 7, 90), ShortMessage(0xB0, 10, 64), ShortMessage(0xB0, 64, 127),
      ShortMessage(0xB0, 101, 0), ShortMessage(0xB0, 100, 0), ShortMessage(0xB0, 6, 12),
      ShortMessage(0xB0, 38, 0), ShortMessage(0xE0, 0, 80), ShortMessage(0xA0, 61, 5),
      ShortMessage(0xD0, 33),
      0xF0,
      ShortMessage(0xB0, 0, 1), ShortMessage(0xB0, 32, 2), ShortMessage(0xC0, 19),
      ShortMessage(0xB0, 11, 70), ShortMessage(0xE0, 0, 60),
  };
  EXPECT_EQ(sent, expected);
  // Three controllers, four parameter messages, the bend and two pressures take indexes 0 to 9, so
  // call 10 is the system-exclusive one. Its message word shows only 0xF0, so the length is
  // checked on the call's data.
  ASSERT_EQ(rig.core.calls[10].data.size(), sysEx.longData.size());
}

TEST(ChaseState, ParameterNumbersPrecedeTheirDataEntry) {
  // In the first case controller 101 at time 3 forces out 99, 98 and 6, because a data entry means
  // nothing without the parameter number it belongs to. In the second, controller 96 is a step
  // relative to the current value, so it is sent rather than folded, while controller 1 waits for
  // the end.
  const struct {
    const char* name;
    std::vector<ChaseEvent> events;
    std::vector<DWORD> expected;
  } cases[] = {
      {"a new parameter number sends the pending one first",
       {At(0, MPCNTRL_CHNG, 99, 1), At(1, MPCNTRL_CHNG, 98, 2), At(2, MPCNTRL_CHNG, 6, 3),
        At(3, MPCNTRL_CHNG, 101, 0), At(4, MPCNTRL_CHNG, 100, 1), At(5, MPCNTRL_CHNG, 6, 4)},
       {ShortMessage(0xB0, 99, 1), ShortMessage(0xB0, 98, 2), ShortMessage(0xB0, 6, 3),
        ShortMessage(0xB0, 101, 0), ShortMessage(0xB0, 100, 1), ShortMessage(0xB0, 6, 4)}},
      {"increment follows its parameter number and data entry at once",
       {At(0, MPNRPN, 5, 6, 7, 8), At(1, MPCNTRL_CHNG, 96, 0), At(2, MPCNTRL_CHNG, 1, 9)},
       {ShortMessage(0xB0, 99, 5), ShortMessage(0xB0, 98, 6), ShortMessage(0xB0, 6, 7),
        ShortMessage(0xB0, 38, 8), ShortMessage(0xB0, 96, 0), ShortMessage(0xB0, 1, 9)}},
      {"a program change sends its channel's state first, other channels later",
       {At(0, MPCNTRL_CHNG, 7, 1, 0, 0, 2), At(0, MPCNTRL_CHNG, 7, 2, 0, 0, 3),
        At(1, MPPROG_CHNG, 4, 0, 0, 0, 3)},
       {ShortMessage(0xB3, 7, 2), ShortMessage(0xC3, 4), ShortMessage(0xB2, 7, 1)}},
  };
  for (const auto& c : cases) {
    ChaseRig rig;
    EXPECT_EQ(rig.Run(c.events), c.expected) << c.name;
  }
}

TEST(ChaseState, SkipVolumeLeavesControllerSevenOut) {
  ChaseRig rig;
  // The final true is skipVolume. Controller 10 is there to show that the other controllers still
  // go out.
  EXPECT_EQ(rig.Run({At(0, MPCNTRL_CHNG, 7, 1), At(1, MPCNTRL_CHNG, 10, 2)}, true),
            (std::vector<DWORD>{ShortMessage(0xB0, 10, 2)}));
}

} // namespace
