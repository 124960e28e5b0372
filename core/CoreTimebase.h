#pragma once
// CoreTimebase: the device core's clock. A periodic timer calls Tick(); each tick measures the
// time since the last one (at most 50 ms), turns it into musical ticks at the tempo and
// resolution, advances the positions and runs the MIDI output pump once per elapsed tick,
// handing what each musical tick sends to the ports ahead, due at the time the tick fell plus
// two timer periods, so that ports that place messages in time play them on the tick grid. The
// clock follows its own time, incoming MIDI Time Code or incoming MIDI clock, can follow the
// audio device's sample clock, and sends MIDI Time Code, MIDI clock with song position pointer
// or MIDI Machine Control.
//
// Exclusion: every command holds the timebase lock for its duration; the tick only try-locks
// and skips when a command holds it (the next tick counts the skipped time). The clock state
// is read without the lock, and a command given inside a real-time scope (the audio block's
// start) only try-locks: when a command holds the lock, it waits for the next tick or
// transport command, which applies it first. Incoming MIDI
// clock and time code are handled at once when the lock is free and nothing waits before them,
// else they wait in the sync ring for the next tick, in order.
//
// Times are in 100-ns units; tempos in 100-ns units per quarter note.

#include "core/CoreRecords.h"
#include "core/ICoreAudio.h"
#include "platform/rt/SpscRing.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace core {

class CoreClock;
class CoreMidiIn;
class CoreMidiOut;

/// Clock states.
enum ClockState : DWORD {
  kStateStarting = 1,
  kStateWaitingForTimeCode = 2,
  kStateBeforeOffset = 4,
  kStateLocked = 8,
  kStateCatchingUp = 16,
  kStateRunning = 32,
  kStateStopping = 64,
  kStateStopped = 128,
  kStateArmed = 256,
};

/// Sync sources and outputs.
enum SyncSource : LONG { kSourceInternal = 0, kSourceTimeCode = 1, kSourceMidiClock = 2 };
enum SyncOutput : LONG { kOutputNone = 0, kOutputTimeCode = 1, kOutputMidiClock = 2, kOutputMmc = 3 };

class CoreTimebase {
 public:
  explicit CoreTimebase(CoreClock& clock);
  ~CoreTimebase();
  CoreTimebase(const CoreTimebase&) = delete;
  CoreTimebase& operator=(const CoreTimebase&) = delete;

  /// The engines the timebase drives and posts to; set once before the clock starts.
  void Attach(CoreMidiOut* out, CoreMidiIn* in);

  /// Holds the timebase lock: the tick does not run while the guard lives. [any thread, not
  /// the tick]
  std::unique_lock<std::mutex> Exclude() { return std::unique_lock<std::mutex>(m_lock); }

  // --- ICoreMain operations (each takes the lock itself) ---
  /// Clamps to 24..960 and sets ticks per clock = resolution / 24.
  void SetClockResolution(LONG ticksPerQuarter);
  /// Resets and starts the timer; false when it cannot start. [UI thread]
  bool StartClock(UINT periodMs, UINT resolutionMs);
  /// Stops the timer. [UI thread]
  void StopClock();
  /// 17 or 16 with bit 31 for the record marker; 17 also while a deferred command waits.
  /// Takes no lock. [any thread, the audio block]
  DWORD SyncState() const;
  /// Transport command 0-7; false for an unknown one. Inside a real-time scope it only
  /// try-locks: when the lock is held, the command is kept (the latest one) and applied by the
  /// next tick or transport command before its own work. [transport thread, the audio block]
  bool TransportCommand(LONG command, LONGLONG argument);
  void GetPosition(CorePosition& position);
  void SetPosition(const CorePosition& position);
  void GetInputPosition(CorePosition& position);
  void GetSyncPosition(CorePosition& position);
  /// Effective tempo in microseconds per quarter note.
  LONG Tempo();
  /// Sets the tempo (raised to at least 200000 microseconds).
  void SetTempo(LONG microsecondsPerQuarter);
  /// Sync settings; each resets what it must. [UI thread, lock held by the caller]
  void SetSyncSourceLocked(LONG source);
  void SetSyncOutputLocked(LONG output);
  void SetOffsetLocked(DWORD word, LONG subFrames);
  /// 0 system clock, 1 follow the audio device. [any thread]
  void SetAudioClockSync(LONG mode);
  /// Aligns the audio follow to a stream position with a correction window. [any thread]
  void AlignToAudio(const CoreStreamPosition& position, LONG windowMs);
  /// One clock-follow report. [clock-follow thread]
  void FollowAudio(const CoreStreamPosition& position);

  /// The timer callback. [timer thread]
  void Tick();
  /// Once after each StartClock, when the first tick has run: 1 when the timer thread got
  /// real-time scheduling, 0 when it runs at normal priority; -1 otherwise. [any thread]
  int TakeTimerPriority() { return m_timerPriority.exchange(-1); }

  // --- for the output engine's tick pass [tick, lock held] ---
  void SetSongTicks(LONG ticks) { m_songTicks = ticks; }
  /// One tick of waiting: the song position advances while the clock runs.
  void AdvanceSongTick();
  bool Running() const { return m_state == kStateRunning || m_state == kStateStopping; }
  bool RunningOrArmed() const { return m_state == kStateRunning || m_state == kStateArmed; }
  void SetTempoLocked(LONG microsecondsPerQuarter);
  void SetRecordMarker(bool on) { m_recordMarker.store(on, std::memory_order_relaxed); }
  void Go();
  void Anchor(std::int64_t referenceTime);
  void StopFromQueue();

  // --- for the input engine [input callback thread] ---
  LONG SyncSource() const { return m_source.load(std::memory_order_relaxed); }
  LONG SongTicksNow() const { return m_snapTicks.load(std::memory_order_relaxed); }
  LONG FreeTicksNow() const { return m_freeTicksNow.load(std::memory_order_relaxed); }
  /// A quarter frame (0xF1 data byte) from the sync input port.
  void QuarterFrameIn(BYTE data, DWORD timeMs);
  /// A system real-time status (0xF8-0xFF) from the sync input port.
  void ClockIn(BYTE status, DWORD timeMs);

  // --- inspection for tests [any thread but the tick] ---
  DWORD State() const { return m_state.load(); }
  DWORD ControlFlags() const { return Snapshot(m_control); }
  LONG ClockTicks() const { return Snapshot(m_clockTicks); }
  LONG Resolution() const { return Snapshot(m_resolution); }
  LONG TicksPerClock() const { return Snapshot(m_ticksPerClock); }
  std::int64_t OffsetFrames100() const { return Snapshot(m_offsetFrames100); }
  std::int64_t SongTime() const { return Snapshot(m_songTime); }
  std::int64_t TimeCodeTime() const { return Snapshot(m_tcTime); }
  LONG CurrentAudioRate() const { return Snapshot(m_audioCurrentRate); }

 private:
  struct SyncEntry {
    BYTE kind = 0;    // 0xF1 quarter frame, else the real-time status
    BYTE data = 0;
    DWORD timeMs = 0;
  };

  // A field read under the lock.
  template <class T>
  T Snapshot(const T& field) const {
    std::lock_guard lock(m_lock);
    return field;
  }

  // All below: lock held.
  bool RunCommand(LONG command, LONGLONG argument);
  void RunDeferredCommand();
  void Reset();
  void Start(std::int64_t delay);
  void Stop(bool withSyncOutput);
  void StopRequestOrNow();
  void ProcessSyncRing();
  void HandleSync(const SyncEntry& entry);
  void AdvanceInternal(std::int64_t elapsed, std::int64_t raw);
  void AdvanceTimeCode(std::int64_t elapsed);
  void AdvanceMidiClock(std::int64_t elapsed);
  void OutputStage();
  void OutputSequence();
  /// How far ahead of its time the tick hands what it sends to the ports.
  std::int64_t LeadUnits() const;
  /// When the pending musical tick that passes next fell, on the clock's NowUnits scale, plus
  /// the lead: the time what it sends is due at the ports.
  std::int64_t PendingTickDue() const;
  void ClockOutputStep();
  void ApplyAnchor();
  void RefreshSnapshot();
  std::int64_t TicksOf(std::int64_t units, std::int64_t& remainder) const;
  std::int64_t DurationOf(std::int64_t ticks) const;
  /// The audio time (100-ns units) at system time `systemMs`, projected from the last
  /// position report at the measured rate.
  std::int64_t AudioTimeAt(DWORD systemMs) const;
  std::int64_t AudioCorrect(std::int64_t elapsed, DWORD tickTimeMs);
  void AdvanceTimeCodeTime(std::int64_t units);
  void SetTimeCodeTime(std::int64_t units);
  void Report(const CoreStreamPosition& position);
  void RecomputeQuarterFrameOutput();
  void SendDueQuarterFrames();
  void SendSongPositionPointer();
  void SendStartOrContinue();
  void SendFullFrame();
  void SendLocate();
  void SendMmc(BYTE command);
  void ResetSyncInput();
  void TimeCodeEvent(int event);
  void TimeCodeLoss(int piece);
  void ClockMessage(BYTE status, DWORD timeMs);
  void QuarterFrame(BYTE data);
  void NoteTimerThread();
  std::int64_t QuarterFrameUnits() const;

  CoreClock& m_clock;
  CoreMidiOut* m_out = nullptr;
  CoreMidiIn* m_in = nullptr;
  mutable std::mutex m_lock;

  // Timer
  UINT m_periodMs = 4;
  bool m_timerRunning = false;
  DWORD m_lastTickMs = 0;
  // The tick pass hands what it sends to the ports this many timer periods after its musical
  // tick fell: one for the timer tick it falls in, one for a timer tick that comes late.
  static constexpr std::int64_t kLeadPeriods = 2;
  std::int64_t m_tickUnits = 0;          // this tick's time on the clock's NowUnits scale
  std::int64_t m_tickSpanUnits = 0;      // the time from the last tick's time to it
  std::int64_t m_sinceLastTickUnits = 0; // time from the last musical tick to this tick's time
  std::atomic<bool> m_priorityNoted{false};
  std::atomic<int> m_timerPriority{-1};

  // Settings
  std::atomic<LONG> m_source{kSourceInternal};
  LONG m_output = kOutputNone;
  LONG m_audioSync = 0;
  int m_rateCode = 0;
  LONG m_resolution = 960;
  LONG m_ticksPerClock = 40;
  std::int64_t m_tempo = 5'000'000;
  std::int64_t m_clockTempo = 5'000'000;
  std::int64_t m_songTempo = 5'000'000;

  // State
  DWORD m_control = 0x400;
  // Written under the lock only; read without it by SyncState.
  std::atomic<DWORD> m_state{kStateStopped};
  // A command given inside a real-time scope while the lock was held: kNoCommand when none.
  static constexpr LONG kNoCommand = -1;
  std::atomic<LONG> m_deferredCommand{kNoCommand};
  std::atomic<LONGLONG> m_deferredArgument{0};
  std::atomic<bool> m_recordMarker{false};
  rt::SpscRing<SyncEntry> m_syncRing{256};

  // Positions
  std::int64_t m_freeTime = 0, m_freeTicks = 0, m_freeRem = 0;
  std::int64_t m_inputTime = 0, m_inputTicks = 0, m_inputRem = 0;
  std::int64_t m_songTime = 0;
  LONG m_songTicks = 0;
  std::atomic<LONG> m_snapTicks{0};
  std::atomic<std::int64_t> m_snapTime{0};
  std::atomic<LONG> m_freeTicksNow{0};
  std::int64_t m_tcTime = 0, m_tcFrames100 = 0, m_tcFramesRem = 0;
  LONG m_clockTicks = 0;
  std::int64_t m_clockRem = 0;
  std::int64_t m_offsetTime = 0, m_offsetFrames100 = 0;
  std::int64_t m_startDelay = 0;
  std::int64_t m_pendingTicks = 0;
  std::int64_t m_bufferedTicks = 0;

  // MIDI clock input
  DWORD m_lastClockMs = 0;
  bool m_haveLastClock = false;
  bool m_intervalValid = false;
  LONG m_lastClockTick = 0;
  LONG m_clocksReceived = 0;
  // MIDI clock output
  LONG m_clockBoundary = 0;
  LONG m_resumeTick = 0;

  // Time code input
  LONG m_qfCount = 0;          // quarter frames since the last full time
  LONG m_qfSinceTick = 0;
  DWORD m_tcWord = 0;          // being assembled
  DWORD m_tcExpected = 0;
  int m_tcLastPiece = -1;      // -1 none
  bool m_tcLocked = false;
  DWORD m_fullTime = 0;        // the last full time word
  std::int64_t m_catchUp = 0;
  std::int64_t m_fullTimeUnits = 0; // time code time of the last full time taken
  std::int64_t m_target = 0;
  // Time code output
  LONG m_qfSent = 0;
  DWORD m_qfWord = 0;
  DWORD m_qfNextWord = 0;
  int m_qfPiece = 0;

  // Anchor
  LONG m_anchorCount = 0;
  bool m_anchorPending = false;
  std::int64_t m_anchorTime = 0;

  // Audio follow
  std::int64_t m_audioAccum = 0;  // the audio time at the last tick
  std::int64_t m_audioRem = 0;
  DWORD m_reportSysMs = 0;
  std::int64_t m_reportAudioUnits = 0;
  LONG m_windowMs = 50;
  LONG m_nominalRate = 44100;
  LONG m_measuredRate = 44100;
  LONG m_audioCurrentRate = 44100;
  LONG m_rateTable[16] = {};
  int m_rateIndex = 0;
  std::int64_t m_rateSum = 0;
};

} // namespace core
