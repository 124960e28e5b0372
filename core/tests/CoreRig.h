#pragma once
// The engines of one core on a virtual clock and loopback MIDI devices, for tests: what the
// core sends on output port i arrives at the rig's listener on loopback input i; what the test
// sends on loopback output i arrives at the core's input port i.

#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"

#include <memory>
#include <mutex>
#include <vector>

namespace core::testing {

/// Records what one loopback input hears.
class Listener final : public midi::MidiInputSink {
 public:
  void OnShortMessage(DWORD message, DWORD timeMs) override;
  void OnLongData(midi::MidiInBuffer* buffer, DWORD timeMs) override;
  /// Every message so far: short ones as words, long ones as their bytes.
  std::vector<DWORD> Shorts();
  std::vector<std::vector<BYTE>> Longs();
  /// The status byte of each message, short or long, in arrival order.
  std::vector<BYTE> Statuses();
  void Clear();

  std::vector<BYTE> storage = std::vector<BYTE>(8 * 4096);
  std::vector<midi::MidiInBuffer> buffers = std::vector<midi::MidiInBuffer>(8);
  midi::MidiInput* input = nullptr;

 private:
  std::mutex m_mutex;
  std::vector<DWORD> m_shorts;
  std::vector<std::vector<BYTE>> m_longs;
  std::vector<BYTE> m_statuses;
};

class CoreRig {
 public:
  /// `pairs` loopback pairs; the core's output and input tables get one slot per pair.
  explicit CoreRig(std::size_t pairs = 2);
  ~CoreRig();

  /// Opens core output port `port` and the listener on the paired input.
  void OpenOutput(LONG port);
  /// Opens core input port `port` and a test output on the paired loopback output.
  midi::MidiOutput& OpenInput(LONG port);
  /// Starts the clock timer (4 ms) on the virtual clock.
  void StartClock() { engines->timebase.StartClock(4, 1); }
  /// Advances the clock by `ms` and ticks, `count` times.
  void Run(int count, DWORD ms = 4) { clock.Run(count, ms); }
  /// Waits until everything sent has arrived.
  void Flush() { loopback->Flush(); }
  /// What the listener of port `port` heard so far (after a flush).
  Listener& Heard(LONG port) {
    Flush();
    return *m_listeners[port];
  }
  /// Schedules a short event.
  bool Schedule(LONG time, LONG wait, LONG track, LONG port, DWORD message);

  VirtualClock clock;
  midi::MidiLoopback* loopback = nullptr;
  std::unique_ptr<midi::MidiSystem> midiSystem;
  std::unique_ptr<CoreEngines> engines;

 private:
  std::vector<std::unique_ptr<Listener>> m_listeners;
  std::vector<std::unique_ptr<midi::MidiInput>> m_inputs;
  std::vector<std::unique_ptr<midi::MidiOutput>> m_outputs;
};

} // namespace core::testing
