// Incoming synchronisation from outside: quarter frames and MIDI clock real-time messages in any
// order and with any timing, mixed with clock ticks and transport commands. The first byte picks
// the sync source and output; then each three bytes are one step: kind, data, milliseconds.
#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  static core::VirtualClock clock;
  static std::unique_ptr<midi::MidiSystem> system = [] {
    std::vector<std::unique_ptr<midi::MidiBackend>> backends;
    backends.push_back(std::make_unique<midi::MidiLoopback>(1));
    return std::make_unique<midi::MidiSystem>(std::move(backends));
  }();
  core::CoreServices services;
  services.midi = system.get();
  services.clock = &clock;
  core::CoreEngines engines(services);
  engines.out.SetPortCount(1);
  engines.out.OpenPort(0);
  core::CoreSyncSettings settings;
  settings.syncSource = bytes[0] & 1 ? core::kSourceTimeCode : core::kSourceMidiClock;
  settings.syncOutput = (bytes[0] >> 1) & 3;
  settings.syncOutPort = 0;
  settings.offsetWord = static_cast<DWORD>(bytes[0]) << 24;
  engines.SetSyncSettings(settings);
  engines.timebase.StartClock(4, 1);
  for (std::size_t i = 1; i + 2 < size; i += 3) {
    const std::uint8_t kind = bytes[i] & 3;
    const std::uint8_t data = bytes[i + 1];
    clock.Advance(bytes[i + 2] % 64);
    switch (kind) {
      case 0: engines.timebase.QuarterFrameIn(data, clock.NowMs()); break;
      case 1: engines.timebase.ClockIn(static_cast<BYTE>(0xF8 + data % 8), clock.NowMs()); break;
      case 2: clock.Tick(); break;
      default: engines.timebase.TransportCommand(data % 8, data * 1000); break;
    }
  }
  engines.in.FlushPosts();
  core::CoreMidiEvent event;
  while (engines.in.Read(event)) engines.in.Release();
  engines.timebase.StopClock();
  return 0;
}
