/*
 * Builds the timebase and the MIDI engines on a given or an owned clock and runs two worker
 * threads beside them. One thread sleeps until the audio device signals its event, then hands the
 * stream position to the timebase. The other wakes at a fixed interval to return receive buffers
 * and to report the timer's priority. Each thread ends through a quit flag, its event and a join,
 * in that order.
 */
#include "core/CoreEngines.h"

#include "core/CoreClock.h"
#include "platform/midi/MidiSystem.h"
#include "platform/sys/EventLogText.h"

namespace core {

namespace {

constexpr DWORD kInputIntervalMs = 10;
constexpr LONG kAudioWindowMs = 50;

// The owned clock is written while the `clock` reference is being initialised, so m_ownedClock
// must stay declared before `clock`. Otherwise its own initialisation would come after the
// assignment.
CoreClock* DefaultClock(const CoreServices& services, std::unique_ptr<CoreClock>& owned) {
  if (services.clock) return services.clock;
  owned = std::make_unique<SystemClock>();
  return owned.get();
}

} // namespace

CoreEngines::CoreEngines(const CoreServices& services)
    : clock(*DefaultClock(services, m_ownedClock)),
      midi(services.midi ? *services.midi : midi::SystemMidi()),
      timebase(clock),
      out(timebase, midi, clock),
      in(timebase, out, midi) {
  timebase.Attach(&out, &in);
}

CoreEngines::~CoreEngines() {
  StopThreads(nullptr);
  // The clock stops and the engines are detached before the members go: `in` and `out` are
  // destroyed before `timebase`, which must not call them by then.
  timebase.StopClock();
  timebase.Attach(nullptr, nullptr);
}

void CoreEngines::StartThreads(ICoreAudio* audio) {
  m_clockFollowQuit = false;
  m_inputQuit = false;
  m_clockFollowThread = std::thread([this, audio] { ClockFollowLoop(audio); });
  m_inputThread = std::thread([this] { InputLoop(); });
}

void CoreEngines::StopThreads(ICoreAudio* audio) {
  if (m_inputThread.joinable()) {
    // The flag is set before the event, so the woken thread sees it at its next check. The signal
    // spares the join the rest of the interval.
    m_inputQuit = true;
    m_inputEvent.Set();
    m_inputThread.join();
  }
  if (m_clockFollowThread.joinable()) {
    if (audio) audio->SetClockEvent(nullptr);
    m_clockFollowQuit = true;
    m_clockFollowEvent.Set();
    m_clockFollowThread.join();
  }
}

void CoreEngines::ClockFollowLoop(ICoreAudio* audio) {
  for (;;) {
    m_clockFollowEvent.Wait(sys::INFINITE);
    if (m_clockFollowQuit) return;
    CoreStreamPosition position;
    if (audio && SUCCEEDED(audio->GetStreamPosition(&position))) timebase.FollowAudio(position);
  }
}

void CoreEngines::InputLoop() {
  for (;;) {
    m_inputEvent.Wait(kInputIntervalMs);
    if (m_inputQuit) return;
    in.RecycleStep();
    const int priority = timebase.TakeTimerPriority();
    if (priority >= 0) ReportTimerPriority(priority);
  }
}

void CoreEngines::ReportTimerPriority(int priority) {
  // Once per process, in the event log: the lateness of MIDI output depends on it.
  static std::atomic<bool> s_reported{false};
  if (s_reported.exchange(true)) return;
  sys::ReportEventText(priority == 1 ? sys::EVENTLOG_INFORMATION_TYPE : sys::EVENTLOG_WARNING_TYPE,
                       priority == 1 ? "The MIDI clock timer runs at real-time priority."
                                     : "The MIDI clock timer runs at normal priority: the system does not "
                                       "permit real-time scheduling.");
}

bool CoreEngines::SetSyncSettings(const CoreSyncSettings& settings) {
  auto lock = timebase.Exclude();
  timebase.SetSyncSourceLocked(settings.syncSource);
  timebase.SetSyncOutputLocked(settings.syncOutput);
  timebase.SetOffsetLocked(settings.offsetWord, settings.offsetSubFrames);
  // Both ports are set before the results are combined, so a bad input port does not keep the
  // output port from being selected.
  const bool inOk = in.SetSyncPort(settings.syncInPort);
  const bool outOk = out.SetSyncPortLocked(settings.syncOutPort);
  return inOk && outOk;
}

HRESULT CoreEngines::SetAudioClockSync(ICoreAudio* audio, LONG mode) {
  if (mode != m_audioSyncMode) {
    if (audio) {
      if (mode == 1) {
        CoreStreamPosition position;
        const HRESULT hr = audio->GetStreamPosition(&position);
        // A failed position read leaves both the stored mode and the timebase as they were, so the
        // same call can be repeated once the device streams.
        if (FAILED(hr)) return hr;
        timebase.AlignToAudio(position, kAudioWindowMs);
        audio->SetClockEvent(&m_clockFollowEvent);
      } else {
        audio->SetClockEvent(nullptr);
      }
    } else if (mode == 1) {
      return E_FAIL;
    }
  }
  timebase.SetAudioClockSync(mode);
  m_audioSyncMode = mode;
  return S_OK;
}

} // namespace core
