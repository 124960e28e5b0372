#pragma once
// The engines of one core object, wired to each other: the timebase, the MIDI output and input
// engines, and the two worker threads (clock follow and input recycling). The core object
// serves ICoreMain over them; tests drive them directly.

#include "core/CoreMidiIn.h"
#include "core/CoreMidiOut.h"
#include "core/CoreServices.h"
#include "core/CoreTimebase.h"
#include "platform/sys/Event.h"

#include <atomic>
#include <memory>
#include <thread>

namespace core {

class CoreClock;

class CoreEngines {
 public:
  /// Engines on `services` (defaults for missing services). Throws std::bad_alloc.
  explicit CoreEngines(const CoreServices& services);
  ~CoreEngines();
  CoreEngines(const CoreEngines&) = delete;
  CoreEngines& operator=(const CoreEngines&) = delete;

  /// Starts the clock-follow thread (which reads `audio`, may be null) and the input thread.
  void StartThreads(ICoreAudio* audio);
  /// Stops both threads: each by its quit flag, a signal and a join. [the owner's thread]
  void StopThreads(ICoreAudio* audio);
  /// Switches audio clock following: mode 1 aligns the timebase to `audio`'s stream position
  /// and gives it the clock-follow event; other modes take the event back. E_FAIL for mode 1
  /// without an audio device or while it is not streaming.
  HRESULT SetAudioClockSync(ICoreAudio* audio, LONG mode);
  /// Sync source, output, time code offset, then the sync input and output ports, in this
  /// order and without a tick between them; false if any part failed.
  bool SetSyncSettings(const CoreSyncSettings& settings);

 private:
  std::unique_ptr<CoreClock> m_ownedClock;

 public:
  CoreClock& clock;
  midi::MidiSystem& midi;
  CoreTimebase timebase;
  CoreMidiOut out;
  CoreMidiIn in;

 private:
  void ClockFollowLoop(ICoreAudio* audio);
  void InputLoop();
  void ReportTimerPriority(int priority);

  LONG m_audioSyncMode = 0;
  sys::Event m_clockFollowEvent{sys::EventReset::Auto};
  std::atomic<bool> m_clockFollowQuit{false};
  std::thread m_clockFollowThread;
  sys::Event m_inputEvent{sys::EventReset::Auto};
  std::atomic<bool> m_inputQuit{false};
  std::thread m_inputThread;
};

} // namespace core
