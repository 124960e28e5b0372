// A song played through the real device core, found under "Software\Corvane\Zolm\Core" and
// loaded from the zolmheart module, on the MIDI loopback: the core's output port 0 is looped
// back to its input port 0, so every message it sends is read back with the song tick at
// which it arrived.
#include "engine/transport/tests/PlaybackSong.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/midi/MidiSystem.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>


namespace {

using namespace transport::testing;
namespace tp = transport;

// The core's clock runs every 4 ms (8 ticks at 120 beats per minute, 16 at 240); the margin
// allows two more periods for the loopback's delivery thread on a busy machine.
constexpr std::int32_t kMarginTicks = 3 * 16;

struct Arrival {
  BYTE status;
  BYTE data1;
  LONG tick;
  std::size_t length;
};

std::vector<Arrival> ReadBack(ICoreMain& core) {
  std::vector<Arrival> out;
  core::CoreMidiEvent e;
  while (SUCCEEDED(core.ReadMidiInput(&e))) {
    out.push_back({core::StatusOf(e.message), core::Data1Of(e.message), e.time, e.length});
    core.ReleaseMidiInput();
  }
  return out;
}

TEST(LoopbackPlayback, TwoTracksArriveOnceInOrderAtTheirTicks) {
  registry::testing::TestHome home;
  ASSERT_EQ(registry::WriteDword(HKEY_CURRENT_USER, midi::kMidiSettingsKey, midi::kLoopbackPairsValue, 1),
            ERROR_SUCCESS);
  ASSERT_TRUE(RegisterCoreModule());
  com::ComPtr<ICoreMain> core = FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  LONG outputs = 0;
  ASSERT_EQ(core->GetMidiOutCount(&outputs), S_OK);
  ASSERT_GE(outputs, 1);
  // The loopback is the last backend: its pair is the last device of each direction.
  LONG inputs = 0;
  core->GetMidiInCount(&inputs);
  ASSERT_EQ(core->SetMidiOutPortCount(outputs), S_OK);
  ASSERT_EQ(core->SetMidiInPortCount(inputs), S_OK);
  ASSERT_EQ(core->OpenMidiOut(outputs - 1), S_OK);
  ASSERT_EQ(core->OpenMidiIn(inputs - 1), S_OK);
  {
    TransportRig rig(TransportRig::Setup{core.Get(), outputs - 1, true});
    AddPlaybackSong(rig);
    PlayToStop(rig);
    const std::vector<Arrival> heard = ReadBack(*core.Get());

    const std::vector<ExpectedMessage> expected = ExpectedMessages();
    // System-exclusive input records carry their bytes as data, not in the message.
    const auto matches = [](const Arrival& a, const ExpectedMessage& e) {
      return a.status == e.status && (e.status == 0xF0 || a.data1 == e.data1);
    };
    const bool judgeTimes = !TooBusyToJudgeTimes();
    std::size_t at = 0;
    LONG first = 0;
    for (const ExpectedMessage& e : expected) {
      while (at < heard.size() && !matches(heard[at], e)) ++at;
      ASSERT_LT(at, heard.size()) << "missing " << int(e.status) << " " << int(e.data1) << " at " << e.tick;
      if (&e == &expected.front()) first = heard[at].tick;
      if (judgeTimes) {
        EXPECT_NEAR(heard[at].tick - first, e.tick, kMarginTicks)
            << int(e.status) << " " << int(e.data1);
      }
      ++at;
    }
    // Each message once.
    for (const ExpectedMessage& e : expected)
      EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                              [&](const Arrival& a) { return matches(a, e); }),
                1)
          << int(e.status) << " " << int(e.data1);
    // The note sounding at the stop was released.
    const bool released = std::any_of(heard.begin(), heard.end(), [](const Arrival& a) {
      return (a.status == 0x80 && a.data1 == 50) || (a.status == 0xB0 && a.data1 == 123);
    });
    EXPECT_TRUE(released);
  }
  core = nullptr;
}

} // namespace
