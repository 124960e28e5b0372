// A song played through the real device core, found under "Software\Corvane\Zolm\Core" and
// loaded from the zolmheart module, on the MIDI loopback: the core's output port 0 is looped
// back to its input port 0, so every message it sends is read back with the song tick at
// which it arrived.
#include "engine/transport/tests/TransportRig.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/midi/MidiSystem.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using song::test::EventBuilder;
using transport::testing::TransportRig;
namespace tp = transport;

// The core's clock runs every 4 ms (8 ticks at 120 beats per minute, 16 at 240); the loopback
// and the polling add less than one more period.
constexpr std::int32_t kMarginTicks = 2 * 16;

std::string BinDir() {
  const char* dir = std::getenv("ZOLM_BIN_DIR");
  return dir ? dir : ZOLM_BIN_DIR;
}

bool Register(const std::string& module) {
  char resolved[PATH_MAX];
  const std::string path = realpath(module.c_str(), resolved) ? resolved : module;
  const std::string command = BinDir() + "/zolm-regsvr '" + path + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The first core registered under the core key, created by its class id.
com::ComPtr<ICoreMain> FindCore() {
  com::ComPtr<ICoreMain> core;
  for (const std::string& name : registry::SubkeyNames(HKEY_LOCAL_MACHINE, kCoreRegistryKey)) {
    const std::optional<GUID> clsid = com::ParseGuid(name);
    if (clsid && SUCCEEDED(com::CreateInstance(*clsid, core))) return core;
  }
  return core;
}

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
  ASSERT_TRUE(Register(BinDir() + "/zolmheart.so"));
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
    // Track 1: a program change, a system-exclusive message, a long note; track 2: notes
    // across a tempo change (120 to 240 beats per minute at tick 1920).
    EventBuilder program;
    program.data.type = MPPROG_CHNG;
    program.data.data[0] = 5;
    rig.Add(1, program);
    EventBuilder sysEx;
    sysEx.data.type = MPSYS_EX1;
    sysEx.data.time = 240;
    sysEx.bytes = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    rig.Add(1, sysEx);
    rig.Add(1, EventBuilder::Note(480, 48, 2400));
    for (std::int32_t i = 0; i < 6; ++i) rig.Add(2, EventBuilder::Note(960 + i * 480, std::uint8_t(60 + i), 240));
    rig.Add(0, EventBuilder::Tempo(1920, 250000));
    rig.Add(1, EventBuilder::Note(4000, 50, 2000));  // still sounding at the stop
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(2))->Info();
    info.channel = 1;
    rig.doc.SetTrackInfo(rig.Track(2), info, false);
    rig.doc.ApplyTempoMode();

    rig.doc.SetTransportState(song::kPlaying);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (rig.doc.GetPlayPosition() < 4300 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rig.doc.StopAndWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<Arrival> heard = ReadBack(*core.Get());

    struct Expected {
      BYTE status, data1;
      std::int32_t tick;
    };
    std::vector<Expected> expected = {{0xC0, 5, 0}, {0xF0, 0x43, 240}, {0x90, 48, 480}};
    for (std::int32_t i = 0; i < 6; ++i) {
      expected.push_back({0x91, BYTE(60 + i), 960 + i * 480});
      expected.push_back({0x81, BYTE(60 + i), 960 + i * 480 + 240});
    }
    expected.push_back({0x80, 48, 2880});
    expected.push_back({0x90, 50, 4000});
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) {
                       // At one tick the note-offs due go first.
                       const auto offFirst = [](const Expected& x) { return (x.status & 0xF0) != 0x80; };
                       return a.tick != b.tick ? a.tick < b.tick : offFirst(a) < offFirst(b);
                     });
    // System-exclusive input records carry their bytes as data, not in the message.
    const auto matches = [](const Arrival& a, const Expected& e) {
      return a.status == e.status && (e.status == 0xF0 || a.data1 == e.data1);
    };
    std::size_t at = 0;
    LONG first = 0;
    for (const Expected& e : expected) {
      while (at < heard.size() && !matches(heard[at], e)) ++at;
      ASSERT_LT(at, heard.size()) << "missing " << int(e.status) << " " << int(e.data1) << " at " << e.tick;
      if (&e == &expected.front()) first = heard[at].tick;
      EXPECT_NEAR(heard[at].tick - first, e.tick, kMarginTicks)
          << int(e.status) << " " << int(e.data1);
      ++at;
    }
    // Each message once.
    for (const Expected& e : expected)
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
  CoFreeUnusedLibraries();
}

} // namespace
