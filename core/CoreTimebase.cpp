// The timebase: commands, the tick, the internal source and the output stage.
#include "core/CoreTimebase.h"

#include "core/CoreClock.h"
#include "core/CoreMidiIn.h"
#include "core/CoreMidiOut.h"
#include "core/ICoreMain.h"
#include "core/TimeCode.h"
#include "core/internal/ControlFlags.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/sys/ThreadPriority.h"

#include <algorithm>

namespace core {

using namespace timecode;
using namespace control;

namespace {

// A late timer catches up by at most this much per tick.
constexpr DWORD kMaxTickMs = 50;
// Catch-up slices per tick while the time code source catches up.
constexpr int kMaxCatchUpSlices = 10;

} // namespace

CoreTimebase::CoreTimebase(CoreClock& clock) : m_clock(clock) {
  std::lock_guard lock(m_lock);
  Reset();
}

// Without this the timer could still call Tick on a destroyed object.
CoreTimebase::~CoreTimebase() { m_clock.StopTimer(); }

void CoreTimebase::Attach(CoreMidiOut* out, CoreMidiIn* in) {
  std::lock_guard lock(m_lock);
  m_out = out;
  m_in = in;
}

// --- helpers ---

std::int64_t CoreTimebase::TicksOf(std::int64_t units, std::int64_t& remainder) const {
  // The remainder carries the part of a tick that is left over, so no time is lost by rounding. At
  // 120 beats a minute and 96 ticks a quarter, 10 ms gives 100000 x 96 / 5000000: 1 tick, with
  // 4600000 left; the next 10 ms gives 2.
  const std::int64_t total = remainder + units * m_resolution;
  remainder = total % m_tempo;
  return total / m_tempo;
}

std::int64_t CoreTimebase::DurationOf(std::int64_t ticks) const {
  return ticks * m_tempo / m_resolution;
}

std::int64_t CoreTimebase::QuarterFrameUnits() const { return UnitsFromFrames100(25, m_rateCode); }

void CoreTimebase::RefreshSnapshot() {
  // GetPosition reads these atomics without the lock, so it never waits for a tick.
  m_snapTicks.store(m_songTicks, std::memory_order_relaxed);
  m_snapTime.store(m_songTime, std::memory_order_relaxed);
  m_freeTicksNow.store(static_cast<LONG>(m_freeTicks), std::memory_order_relaxed);
}

void CoreTimebase::Reset() {
  m_deferredCommand.store(kNoCommand);
  m_control = kReset;
  m_state = kStateStopped;
  m_recordMarker.store(false, std::memory_order_relaxed);
  m_freeTime = m_freeTicks = m_freeRem = 0;
  m_inputTime = m_inputTicks = m_inputRem = 0;
  m_songTime = 0;
  m_songTicks = 0;
  m_clockTicks = 0;
  m_clockRem = 0;
  m_startDelay = 0;
  m_pendingTicks = 0;
  m_bufferedTicks = 0;
  m_clockBoundary = 0;
  m_resumeTick = 0;
  m_catchUp = 0;
  m_target = 0;
  m_anchorPending = false;
  m_anchorCount = 0;
  ResetSyncInput();
  SyncEntry dropped;
  while (m_syncRing.Pop(dropped)) {
  }
  SetTimeCodeTime(m_offsetTime);
  m_nominalRate = m_measuredRate = m_audioCurrentRate = 44100;
  std::fill(std::begin(m_rateTable), std::end(m_rateTable), m_nominalRate);
  m_rateSum = 16LL * m_nominalRate;
  m_rateIndex = 0;
  m_windowMs = 50;
  m_audioRem = 0;
  RefreshSnapshot();
}

void CoreTimebase::ResetSyncInput() {
  m_control &= ~(kStartedByStart | kStartedByContinue | kStopReceived | kClocksArrived |
                 kHoldBoundary | kQuarterFrames | kFullTime | kHoldTarget | kTimeCodeStarted |
                 kTimeCodeLost);
  m_tcLocked = false;
  m_tcLastPiece = -1;
  m_tcWord = 0;
  m_qfCount = 0;
  m_qfSinceTick = 0;
  m_haveLastClock = false;
  m_intervalValid = false;
  m_clocksReceived = 0;
}

// --- commands ---

void CoreTimebase::SetClockResolution(LONG ticksPerQuarter) {
  std::lock_guard lock(m_lock);
  // The lower limit of 24 keeps the ticks per MIDI clock at 1 or more, as they are used as a
  // divisor. 96 ticks a quarter give 4.
  m_resolution = std::clamp<LONG>(ticksPerQuarter, 24, 960);
  m_ticksPerClock = m_resolution / 24;
}

bool CoreTimebase::StartClock(UINT periodMs, UINT resolutionMs) {
  {
    std::lock_guard lock(m_lock);
    Reset();
    m_periodMs = periodMs == 0 ? 1 : periodMs;
    m_lastTickMs = m_clock.NowMs();
    // The audio follow keeps its place on the audio time line across the reset: the time the
    // timer stood still is not lost, so the first report after the start needs no catching up.
    m_audioAccum = AudioTimeAt(m_lastTickMs);
    m_priorityNoted.store(false);
  }
  // The lock is released by now, so the first tick isn't skipped for want of it.
  m_timerRunning = m_clock.StartTimer(periodMs, resolutionMs, [](void* self) {
    static_cast<CoreTimebase*>(self)->Tick();
  }, this);
  return m_timerRunning;
}

void CoreTimebase::StopClock() {
  m_clock.StopTimer();
  m_timerRunning = false;
}

DWORD CoreTimebase::SyncState() const {
  // A command still waiting to run counts as running, so a start that was deferred isn't reported
  // as stopped.
  const bool stopped = m_state.load(std::memory_order_acquire) == kStateStopped &&
                       m_deferredCommand.load(std::memory_order_acquire) == kNoCommand;
  const DWORD state = stopped ? kSyncClockStopped : kSyncClockRunning;
  return m_recordMarker.load(std::memory_order_relaxed) ? state | kSyncRecordMarker : state;
}

// This only sets things up: with the internal source the state stays at starting until
// AdvanceInternal has used up the delay, given in 100-ns units.
void CoreTimebase::Start(std::int64_t delay) {
  m_clockTicks = m_songTicks;
  m_inputTime = m_inputTicks = m_inputRem = 0;
  m_clockRem = 0;
  m_catchUp = 0;
  m_bufferedTicks = 0;
  m_state = kStateStarting;
  // Rounded down to the MIDI clock grid: tick 50 with 4 ticks per clock gives 48.
  m_clockBoundary = m_songTicks / m_ticksPerClock * m_ticksPerClock;
  m_startDelay = std::max<std::int64_t>(0, delay);
}

void CoreTimebase::Stop(bool withSyncOutput) {
  if (m_out) m_out->StopAction();
  m_recordMarker.store(false, std::memory_order_relaxed);
  m_startDelay = 0;
  m_control = kReset;
  m_state = kStateStopped;
  // Stop can be reached from within a tick pass; the zero ends the loop in OutputSequence.
  m_pendingTicks = 0;
  if (withSyncOutput) {
    if (m_output == kOutputMmc) SendMmc(0x01);
    if (m_output == kOutputMidiClock && m_out) m_out->SendSyncShort(0xFC);
  }
  m_tcLocked = false;
  m_tcLastPiece = -1;
}

void CoreTimebase::StopRequestOrNow() {
  // With MIDI clock output the stop is only requested and waits for the next clock; with MIDI
  // clock input it is handled as though a stop message had arrived. Otherwise it happens at once.
  if (m_output == kOutputMidiClock && m_state != kStateStopped) {
    m_control |= kStopAtClock;
  } else if (m_source.load(std::memory_order_relaxed) == kSourceMidiClock) {
    ClockMessage(0xFC, m_clock.NowMs());
  } else {
    Stop(true);
  }
}

void CoreTimebase::SendStartOrContinue() {
  // 0xFA tells a receiver to play from the top, so it is sent only at tick 0; elsewhere 0xFB
  // continues from the song position.
  if (m_out) m_out->SendSyncShort(m_clockTicks == 0 ? 0xFA : 0xFB);
}

bool CoreTimebase::TransportCommand(LONG command, LONGLONG argument) {
  if (command < 0 || command > 7) return false;
  std::unique_lock lock(m_lock, std::defer_lock);
  // A real-time thread must not wait for the lock, so it leaves the command for the next holder,
  // and true then means accepted, not yet done. There is one slot: a newer command replaces one
  // not yet taken.
  if (!rt::InRealTimeScope()) {
    lock.lock();
  } else if (!lock.try_lock()) {
    // The argument before the command: whoever takes the command reads its argument.
    m_deferredArgument.store(argument, std::memory_order_relaxed);
    m_deferredCommand.store(command, std::memory_order_release);
    return true;
  }
  RunDeferredCommand();
  return RunCommand(command, argument);
}

void CoreTimebase::RunDeferredCommand() {
  const LONG command = m_deferredCommand.load(std::memory_order_acquire);
  if (command == kNoCommand) return;
  const LONGLONG argument = m_deferredArgument.load(std::memory_order_relaxed);
  // A command deferred meanwhile stays for the next holder of the lock.
  LONG expected = command;
  if (m_deferredCommand.compare_exchange_strong(expected, kNoCommand, std::memory_order_acq_rel))
    RunCommand(command, argument);
}

bool CoreTimebase::RunCommand(LONG command, LONGLONG argument) {
  const LONG source = m_source.load(std::memory_order_relaxed);
  // Messages received before the command take effect before it.
  if (source != kSourceInternal) ProcessSyncRing();
  switch (command) {
    case 0:
      StopRequestOrNow();
      return true;
    case 1:
      if (source == kSourceMidiClock) {
        ClockMessage(0xFB, m_clock.NowMs());
        return true;
      }
      Start(argument);
      // Start leaves this bit alone, and one still set from an armed start would make
      // AdvanceInternal arm the song instead of running it.
      m_control &= ~kArmedStart;
      if (m_output == kOutputMmc) SendMmc(0x03);
      if (m_output == kOutputMidiClock) SendStartOrContinue();
      return true;
    case 2:
      // An armed start works with the internal source only, and sends nothing on the sync output
      // yet: Go does that when the queue reaches its start command.
      if (source == kSourceInternal) {
        Start(argument);
        m_control |= kArmedStart;
      }
      return true;
    case 3:
      if (m_state == kStateStarting || m_state == kStateBeforeOffset ||
          m_state == kStateLocked || (m_control & kFullTime) != 0) {
        m_control |= kRelease;
      }
      return true;
    case 4:
    case 5:
      m_recordMarker.store(command == 4, std::memory_order_relaxed);
      return true;
    case 6:
      if (source == kSourceTimeCode) Stop(false);
      return true;
    case 7:
      if (source == kSourceMidiClock) ClockMessage(0xFB, m_clock.NowMs());
      return true;
    default:
      return false;
  }
}

void CoreTimebase::GetPosition(CorePosition& position) {
  position.ticks = m_snapTicks.load(std::memory_order_relaxed);
  position.time100ns = m_snapTime.load(std::memory_order_relaxed);
}

void CoreTimebase::GetInputPosition(CorePosition& position) {
  std::lock_guard lock(m_lock);
  position.ticks = static_cast<LONG>(m_inputTicks);
  position.time100ns = m_inputTime;
}

void CoreTimebase::GetSyncPosition(CorePosition& position) {
  std::lock_guard lock(m_lock);
  position.ticks = static_cast<LONG>(m_freeTicks);
  position.time100ns = m_freeTime;
}

void CoreTimebase::SetPosition(const CorePosition& position) {
  std::lock_guard lock(m_lock);
  const bool stopped = m_state == kStateStopped;
  if (position.flags & kPositionTicksValid) {
    m_songTicks = position.ticks;
    if (stopped) {
      m_clockTicks = position.ticks;
      m_clockRem = 0;
      m_clockBoundary = position.ticks / m_ticksPerClock * m_ticksPerClock;
      if (m_output == kOutputMidiClock) SendSongPositionPointer();
    }
  }
  if (position.flags & kPositionTimeValid) {
    m_songTime = std::max<std::int64_t>(0, position.time100ns);
    const LONG source = m_source.load(std::memory_order_relaxed);
    if (source != kSourceMidiClock) {
      SetTimeCodeTime(m_offsetTime + m_songTime);
      if (stopped && m_output == kOutputMmc) SendLocate();
      if (stopped && m_output == kOutputTimeCode && source == kSourceInternal) SendFullFrame();
    }
  }
  RefreshSnapshot();
}

LONG CoreTimebase::Tempo() {
  std::lock_guard lock(m_lock);
  return static_cast<LONG>(m_tempo / 10);
}

void CoreTimebase::SetTempo(LONG microsecondsPerQuarter) {
  std::lock_guard lock(m_lock);
  SetTempoLocked(microsecondsPerQuarter);
}

void CoreTimebase::SetTempoLocked(LONG microsecondsPerQuarter) {
  // The floor of 200000 microseconds is 300 beats a minute and keeps the divisor in TicksOf above
  // zero.
  m_songTempo = std::int64_t{std::max<LONG>(microsecondsPerQuarter, 200000)} * 10;
  // Under MIDI clock the song's tempo is only remembered; SetSyncSourceLocked puts it in force
  // when another source is chosen.
  if (m_source.load(std::memory_order_relaxed) != kSourceMidiClock) m_tempo = m_songTempo;
}

void CoreTimebase::SetSyncSourceLocked(LONG source) {
  ResetSyncInput();
  if (m_state != kStateStopped) Stop(false);
  m_source.store(source, std::memory_order_relaxed);
  if (source != kSourceMidiClock) m_tempo = m_songTempo;
}

void CoreTimebase::SetSyncOutputLocked(LONG output) {
  m_output = output;
  RecomputeQuarterFrameOutput();
  if (output == kOutputMidiClock) SendSongPositionPointer();
}

void CoreTimebase::SetOffsetLocked(DWORD word, LONG subFrames) {
  m_rateCode = RateCodeOf(word);
  std::int64_t frames100 = FramesFromWord(word) * 100 + std::clamp<LONG>(subFrames, 0, 99);
  std::int64_t units = UnitsFromFrames100(frames100, m_rateCode);
  if (units < kHourUnits) {
    // The song's zero lies at least an hour into the line, so that time code a little before
    // it is not taken for the next day.
    units += kDayUnits;
    frames100 += Frames100FromUnits(kDayUnits, m_rateCode);
  }
  // The current time moves with the offset, so the song keeps its distance from its zero.
  // m_offsetTime must be set before SetTimeCodeTime is called, which compares against it.
  const std::int64_t moved = units - m_offsetTime;
  m_offsetTime = units;
  m_offsetFrames100 = frames100;
  SetTimeCodeTime(m_tcTime + moved);
}

void CoreTimebase::SetAudioClockSync(LONG mode) {
  std::lock_guard lock(m_lock);
  m_audioSync = mode;
}

// --- time code time ---

void CoreTimebase::SetTimeCodeTime(std::int64_t units) {
  // A time more than an hour before the offset belongs to the next day: with an offset of 23:30,
  // 00:10 becomes 24:10.
  if (units < m_offsetTime - kHourUnits) units += kDayUnits;
  m_tcTime = units;
  m_tcFrames100 = Frames100FromUnits(units, m_rateCode);
  const std::int64_t rate = RateX100(m_rateCode);
  m_tcFramesRem = rate * (units % kUnitsPerSecond) % kUnitsPerSecond;
  RecomputeQuarterFrameOutput();
}

void CoreTimebase::AdvanceTimeCodeTime(std::int64_t units) {
  m_tcTime += units;
  // At 25 frames a second 1 ms is 2 hundredths of a frame with half of one carried over, so the
  // next millisecond adds 3.
  const std::int64_t total = m_tcFramesRem + units * RateX100(m_rateCode);
  m_tcFrames100 += total / kUnitsPerSecond;
  m_tcFramesRem = total % kUnitsPerSecond;
}

void CoreTimebase::RecomputeQuarterFrameOutput() {
  // Eight quarter-frame pieces carry one frame word and take two frames. At frame 3.50 fourteen
  // quarters have gone: the next piece is number 6 of the word for frame 2, shifted down so that
  // its four bits come first.
  m_qfSent = static_cast<LONG>(m_tcFrames100 / 25);
  m_qfPiece = m_qfSent % 8;
  const std::int64_t groupFrame = (m_qfSent - m_qfPiece) / 4;
  m_qfWord = WordFromFrames(groupFrame, m_rateCode) >> (4 * m_qfPiece);
  m_qfNextWord = WordFromFrames(groupFrame + 2, m_rateCode);
}

void CoreTimebase::SendDueQuarterFrames() {
  const LONG due = static_cast<LONG>(m_tcFrames100 / 25);
  // A jump of the time code time starts a new frame word rather than a burst.
  if (due - m_qfSent > 16 || due < m_qfSent) RecomputeQuarterFrameOutput();
  while (m_qfSent < due) {
    m_out->SendSyncShort(ShortMessage(0xF1, static_cast<BYTE>(m_qfPiece * 16 + (m_qfWord & 0xF))));
    m_qfWord >>= 4;
    ++m_qfSent;
    if (++m_qfPiece == 8) {
      m_qfPiece = 0;
      // A group's word is fixed when the group starts, since its eight pieces describe one moment;
      // the next group's lies two frames later.
      m_qfWord = m_qfNextWord;
      m_qfNextWord = AddFrames(m_qfNextWord, 2);
    }
  }
}

void CoreTimebase::SendFullFrame() {
  if (!m_out) return;
  const DWORD word = WordFromFrames(m_tcFrames100 / 100, m_rateCode);
  // The rate code in bits 29-30 travels in the same byte as the hours: 10 hours at 25 frames a
  // second give 0x2A.
  const BYTE bytes[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<BYTE>((word >> 24) & 0x7F),
                        static_cast<BYTE>((word >> 16) & 0x7F), static_cast<BYTE>((word >> 8) & 0x7F),
                        static_cast<BYTE>(word & 0x7F), 0xF7};
  m_out->SendSyncLong(bytes, sizeof bytes);
}

void CoreTimebase::SendLocate() {
  if (!m_out) return;
  const DWORD word = WordFromFrames(m_tcFrames100 / 100, m_rateCode);
  const BYTE bytes[] = {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01,
                        static_cast<BYTE>((word >> 24) & 0x7F), static_cast<BYTE>((word >> 16) & 0x7F),
                        static_cast<BYTE>((word >> 8) & 0x7F), static_cast<BYTE>(word & 0x7F),
                        static_cast<BYTE>(m_tcFrames100 % 100), 0xF7};
  m_out->SendSyncLong(bytes, sizeof bytes);
}

void CoreTimebase::SendMmc(BYTE command) {
  if (!m_out) return;
  const BYTE bytes[] = {0xF0, 0x7F, 0x7F, 0x06, command, 0xF7};
  m_out->SendSyncLong(bytes, sizeof bytes);
}

void CoreTimebase::SendSongPositionPointer() {
  const LONG beatTicks = 6 * m_ticksPerClock;
  // The message counts in beats of six MIDI clocks, so the position is rounded up to one. Tick 50
  // with 4 ticks per clock gives beat 3, and the clocks resume at tick 72.
  const LONG beats = (std::max<LONG>(m_songTicks, 0) + beatTicks - 1) / beatTicks;
  m_resumeTick = beats * beatTicks;
  if (m_out) {
    m_out->SendSyncShort(
        ShortMessage(0xF2, static_cast<BYTE>(beats & 0x7F), static_cast<BYTE>((beats >> 7) & 0x7F)));
  }
}

// --- the tick ---

void CoreTimebase::NoteTimerThread() {
  if (m_priorityNoted.exchange(true)) return;
  m_timerPriority.store(sys::CurrentThreadPriority() == sys::ThreadPriority::RealTime ? 1 : 0);
}

void CoreTimebase::Tick() {
  rt::RealTimeScope realTime;
  const std::int64_t nowUnits = m_clock.NowUnits();
  const auto now = static_cast<DWORD>(nowUnits / kUnitsPerMs);
  // A tick that finds the lock taken does nothing; m_lastTickMs stays as it was, so the next one
  // covers its time.
  std::unique_lock lock(m_lock, std::try_to_lock);
  if (!lock.owns_lock() || m_out == nullptr) return;
  NoteTimerThread();
  RunDeferredCommand();
  const DWORD since = now - m_lastTickMs;
  // A long gap is worked off in steps: after 120 ms this tick takes 50 and leaves 70 for the ticks
  // to come.
  const DWORD thisTick = since > kMaxTickMs ? m_lastTickMs + kMaxTickMs : now;
  m_tickUnits = nowUnits - nowUnits % kUnitsPerMs - std::int64_t{now - thisTick} * kUnitsPerMs;
  const std::int64_t raw = std::int64_t{thisTick - m_lastTickMs} * kUnitsPerMs;
  m_tickSpanUnits = raw;
  const std::int64_t elapsed = m_audioSync == 1 ? AudioCorrect(raw, thisTick) : raw;

  m_freeTicks += TicksOf(elapsed, m_freeRem);
  m_freeTime += elapsed;

  const LONG source = m_source.load(std::memory_order_relaxed);
  if (source != kSourceInternal) ProcessSyncRing();
  switch (source) {
    case kSourceTimeCode:
      AdvanceTimeCode(elapsed);
      break;
    case kSourceMidiClock:
      AdvanceMidiClock(elapsed);
      break;
    default:
      AdvanceInternal(elapsed, raw);
      break;
  }
  // The remainder is time multiplied by the resolution, so dividing gives the time since the last
  // musical tick: 4600000 / 96 is about 4.8 ms.
  m_sinceLastTickUnits = m_clockRem / m_resolution;
  OutputStage();

  m_lastTickMs = thisTick;
  RefreshSnapshot();
  if (source != kSourceInternal) ProcessSyncRing();
  if (m_in) m_in->FlushPosts();
}

void CoreTimebase::AdvanceInternal(std::int64_t elapsed, std::int64_t raw) {
  // Read before the state can change below, so that a stop is finished on the tick after the one
  // that began it.
  const bool wasStopping = m_state == kStateStopping;
  std::int64_t a = elapsed;
  if (m_state == kStateStarting) {
    // The delay runs on system time, without the audio correction. A 25 ms delay with 10 ms ticks
    // ends in the third, which plays its last 5 ms.
    if (raw > m_startDelay) {
      a = raw - m_startDelay;
      m_startDelay = 0;
      if (m_control & kArmedStart) {
        m_state = kStateArmed;
      } else {
        // ClockOutputStep sends a clock only when the next boundary is reached, so the one that
        // falls on the starting tick has to go out here.
        if (m_output == kOutputMidiClock && m_clockTicks == m_clockBoundary &&
            m_clockTicks >= m_resumeTick) {
          // Due when the clock started within this tick's time.
          m_out->SendDueAt(m_tickUnits - a + LeadUnits());
          m_out->SendSyncShort(0xF8);
          m_out->SendNow();
        }
        m_state = kStateRunning;
      }
    } else {
      m_startDelay -= raw;
      a = 0;
    }
  }
  if (m_state == kStateRunning || m_state == kStateArmed) {
    std::int64_t b = 0;
    if (m_control & kStopAtClock) {
      LONG next = m_clockBoundary;
      while (next <= m_clockTicks) next += m_ticksPerClock;
      // The song stops one tick short of the next clock: from tick 50 with the clock due at 52,
      // one tick is played now, and the last is added below on the following timer tick, just
      // before the stop.
      b = next - 1 - m_clockTicks;
      a = DurationOf(b);
      m_state = kStateStopping;
      m_control &= ~kStopAtClock;
      m_clockRem = 0;
    } else {
      b = TicksOf(a, m_clockRem);
    }
    // An armed song lets the queue's ticks run while its own time and clock count stand still.
    if (m_state == kStateRunning || m_state == kStateStopping) {
      m_clockTicks += static_cast<LONG>(b);
      AdvanceTimeCodeTime(a);
      m_inputTime += a;
      m_inputTicks += b;
      m_songTime += a;
    }
    m_pendingTicks += b;
  }
  if (wasStopping) {
    ++m_songTicks;
    ++m_clockTicks;
    Stop(true);
  }
}

void CoreTimebase::OutputStage() {
  if (m_source.load(std::memory_order_relaxed) == kSourceTimeCode &&
      m_state == kStateCatchingUp) {
    const std::int64_t slice = std::int64_t{m_periodMs} * kUnitsPerMs;
    // Each slice is at most one timer period long and runs the whole output sequence; what is left
    // of the catch-up waits for the next tick.
    for (int i = 0; i < kMaxCatchUpSlices && m_catchUp > 0; ++i) {
      const std::int64_t h = std::min(m_catchUp, slice);
      m_catchUp -= h;
      m_inputTime += h;
      m_songTime += h;
      const std::int64_t b = TicksOf(h, m_clockRem);
      m_clockTicks += static_cast<LONG>(b);
      m_inputTicks += b;
      m_pendingTicks += b;
      OutputSequence();
    }
    return;
  }
  OutputSequence();
}

void CoreTimebase::OutputSequence() {
  if (m_output == kOutputTimeCode) {
    // Due when this tick's time began: before the musical ticks that fell within it, so that
    // the ports place them on the tick grid behind the quarter frames.
    m_out->SendDueAt(m_tickUnits - m_tickSpanUnits + LeadUnits());
    SendDueQuarterFrames();
    m_out->SendNow();
  }
  // This comes first so that a hold that has run out no longer stops the passes after it.
  m_out->SysExTimeoutCheck();
  m_out->ThruPass();
  m_out->UntimedPass();
  while (m_pendingTicks > 0) {
    // Counts the ticks that follow the anchor in this run, so that ApplyAnchor can add their time.
    if (m_anchorPending) ++m_anchorCount;
    m_out->SendDueAt(PendingTickDue());
    // The clock goes out before the notes of the same pass.
    ClockOutputStep();
    m_out->TickPass();
    // TickPass may have stopped the song and zeroed the count.
    if (m_pendingTicks > 0) --m_pendingTicks;
  }
  m_out->SendNow();
  if (m_anchorPending) ApplyAnchor();
  m_out->HeldPass();
}

std::int64_t CoreTimebase::LeadUnits() const { return kLeadPeriods * std::int64_t{m_periodMs} * kUnitsPerMs; }

std::int64_t CoreTimebase::PendingTickDue() const {
  // With 3 ticks pending, the one being sent is two tick lengths older than the newest. This is
  // worked out anew for each tick because a tempo record can change the length in between.
  return m_tickUnits - m_sinceLastTickUnits - DurationOf(m_pendingTicks - 1) + LeadUnits();
}

void CoreTimebase::ClockOutputStep() {
  if (m_output != kOutputMidiClock) return;
  // At most one clock is sent per call. The boundary moves on even while clocks are withheld
  // before m_resumeTick, so they come back on the grid.
  if (m_clockTicks >= m_clockBoundary + m_ticksPerClock) {
    if (m_clockTicks >= m_resumeTick) {
      m_out->SendSyncShort(0xF8);
      m_resumeTick = 0;
    }
    m_clockBoundary += m_ticksPerClock;
  }
}

// --- what the output engine's tick pass asks for ---

void CoreTimebase::AdvanceSongTick() {
  if (Running()) ++m_songTicks;
}

void CoreTimebase::Go() {
  if (m_state != kStateArmed) return;
  if (m_output == kOutputMmc) SendMmc(0x03);
  if (m_output == kOutputMidiClock) {
    SendStartOrContinue();
    if (m_clockTicks == m_clockBoundary && m_clockTicks >= m_resumeTick) m_out->SendSyncShort(0xF8);
  }
  // While armed, this timer tick added nothing to the song's time. The musical ticks still to come
  // after the present one are added now: 4 pending give 3 ticks' time.
  const std::int64_t d = DurationOf(std::max<std::int64_t>(m_pendingTicks - 1, 0));
  m_inputTime += d;
  m_songTime += d;
  AdvanceTimeCodeTime(d);
  m_state = kStateRunning;
}

void CoreTimebase::Anchor(std::int64_t referenceTime) {
  m_anchorPending = true;
  m_anchorCount = 1;
  m_anchorTime = referenceTime;
}

void CoreTimebase::ApplyAnchor() {
  // The count starts at 1 for the anchor's own tick, so an anchor in the third of five ticks adds
  // two tick lengths.
  const std::int64_t time = m_anchorTime + DurationOf(m_anchorCount - 1);
  SetTimeCodeTime(m_offsetTime + time);
  m_songTime = time;
  m_anchorPending = false;
}

void CoreTimebase::StopFromQueue() { StopRequestOrNow(); }

// --- audio follow ---

void CoreTimebase::Report(const CoreStreamPosition& position) {
  if (position.nominalRate <= 0) return;
  std::int64_t audioMs = std::int64_t{position.updateTimeMs} + position.driftMs;
  if (audioMs < 0) audioMs = position.updateTimeMs;
  m_reportSysMs = position.updateTimeMs;
  m_reportAudioUnits = audioMs * kUnitsPerMs;
  if (position.nominalRate != m_nominalRate) {
    m_nominalRate = position.nominalRate;
    std::fill(std::begin(m_rateTable), std::end(m_rateTable), m_nominalRate);
    m_rateSum = 16LL * m_nominalRate;
  }
  // A running average over 16 reports: the oldest value leaves the sum as the new one enters. One
  // report of 44116 among values of 44100 moves the average by 1.
  m_rateSum += position.measuredRate - m_rateTable[m_rateIndex];
  m_rateTable[m_rateIndex] = position.measuredRate;
  m_rateIndex = (m_rateIndex + 1) % 16;
  m_measuredRate = static_cast<LONG>(std::min<std::int64_t>(m_rateSum / 16, 32LL * m_nominalRate));
  m_control |= kAudioReport;
}

void CoreTimebase::AlignToAudio(const CoreStreamPosition& position, LONG windowMs) {
  std::lock_guard lock(m_lock);
  Report(position);
  // The follow starts with no correction, and the average counts again from the next report.
  // AudioTimeAt uses the measured rate, so this has to come before the next line.
  m_measuredRate = m_audioCurrentRate = m_nominalRate;
  m_audioAccum = AudioTimeAt(m_lastTickMs);
  m_audioRem = 0;
  m_windowMs = windowMs > 0 ? windowMs : 50;
}

void CoreTimebase::FollowAudio(const CoreStreamPosition& position) {
  std::lock_guard lock(m_lock);
  Report(position);
}

std::int64_t CoreTimebase::AudioTimeAt(DWORD systemMs) const {
  // Signed, so that a report slightly later than the given time yields a small negative span and
  // not a huge one.
  const std::int64_t sinceReportMs = static_cast<std::int32_t>(systemMs - m_reportSysMs);
  return m_reportAudioUnits + sinceReportMs * kUnitsPerMs * m_measuredRate / m_nominalRate;
}

std::int64_t CoreTimebase::AudioCorrect(std::int64_t elapsed, DWORD tickTimeMs) {
  const std::int64_t total = m_audioRem + elapsed * m_audioCurrentRate;
  const std::int64_t corrected = total / m_nominalRate;
  m_audioRem = total % m_nominalRate;
  m_audioAccum += corrected;
  const std::int64_t sinceReportMs = static_cast<std::int32_t>(tickTimeMs - m_reportSysMs);
  const std::int64_t cap = 32LL * m_nominalRate;
  if (m_control & kAudioReport) {
    const std::int64_t difference = AudioTimeAt(tickTimeMs) - m_audioAccum;
    // The change of rate that makes up the difference within the window: with the audio 1 ms ahead
    // at 44100 and a window of 50 ms it is 882, so the time runs at 44982 until then.
    const std::int64_t step =
        m_nominalRate * (difference < 0 ? -difference : difference) / (m_windowMs * kUnitsPerMs);
    // When the audio is behind, the rate can fall to 0 but not below, so time may stand still but
    // never goes back.
    const std::int64_t rate = difference > 0 ? m_measuredRate + step
                                             : std::max<std::int64_t>(m_measuredRate - step, 0);
    m_audioCurrentRate = static_cast<LONG>(std::min(rate, cap));
    m_control = (m_control & ~kAudioReport) | kAudioCorrecting;
  } else if ((m_control & kAudioCorrecting) && sinceReportMs > m_windowMs) {
    // Once the window has passed the difference is made up, and keeping the changed rate would
    // overshoot.
    m_audioCurrentRate = m_measuredRate;
    m_control &= ~kAudioCorrecting;
  }
  return corrected;
}

} // namespace core
