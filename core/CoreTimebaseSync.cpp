// The timebase's external sources: MIDI Time Code and MIDI clock input, and how the clock
// follows each of them per tick.
#include "core/CoreMidiIn.h"
#include "core/CoreTimebase.h"
#include "core/TimeCode.h"
#include "core/internal/ControlFlags.h"

#include <algorithm>

namespace core {

using namespace timecode;
using namespace control;

namespace {

// MIDI clock intervals of this length or more are gaps, not tempo.
constexpr DWORD kClockGapMs = 1250;
// Bounds for the length of a quarter note, taken as 24 clock intervals. A 700 ms interval is still
// below the gap limit but would give 16800 ms, so it is held at 15000; an 8 ms interval gives 192
// and is raised to 200.
constexpr std::int64_t kSlowestClockMs = 15000;
constexpr std::int64_t kFastestClockMs = 200;

// Time code events.
constexpr int kQuarterFrameEvent = 1;
constexpr int kFullTimeEvent = 2;
constexpr int kIncompleteEvent = 3;
constexpr int kLossEvent = 4;

bool StoppedOrArmed(DWORD state) {
  return state == kStateStarting || state == kStateStopping || state == kStateStopped ||
         state == kStateArmed;
}

} // namespace

// Never waits for m_lock: if a tick holds it, the message goes to the ring instead. The ring is
// also used while older entries are still in it, because handling this one directly would put it
// ahead of them.
void CoreTimebase::QuarterFrameIn(BYTE data, DWORD timeMs) {
  const SyncEntry entry{0xF1, data, timeMs};
  std::unique_lock lock(m_lock, std::try_to_lock);
  if (lock.owns_lock() && m_syncRing.Empty()) {
    HandleSync(entry);
  } else {
    m_syncRing.Push(entry); // a full ring drops the event
  }
}

void CoreTimebase::ClockIn(BYTE status, DWORD timeMs) {
  const SyncEntry entry{status, 0, timeMs};
  std::unique_lock lock(m_lock, std::try_to_lock);
  if (lock.owns_lock() && m_syncRing.Empty()) {
    HandleSync(entry);
  } else {
    m_syncRing.Push(entry);
  }
}

// Takes no lock itself. QuarterFrameIn and ClockIn hold m_lock around HandleSync, so the caller
// must hold it here too.
void CoreTimebase::ProcessSyncRing() {
  SyncEntry entry;
  while (m_syncRing.Pop(entry)) HandleSync(entry);
}

// The source is read when the entry is handled, not when it arrived, so entries left in the ring
// after a source change are dropped.
void CoreTimebase::HandleSync(const SyncEntry& entry) {
  const LONG source = m_source.load(std::memory_order_relaxed);
  if (entry.kind == 0xF1) {
    if (source == kSourceTimeCode) QuarterFrame(entry.data);
  } else if (source == kSourceMidiClock) {
    ClockMessage(entry.kind, entry.timeMs);
  }
}

// --- MIDI Time Code input ---

void CoreTimebase::QuarterFrame(BYTE data) {
  if (data & 0x80) {
    m_tcLastPiece = -1;
    return;
  }
  const int piece = (data >> 4) & 7;
  const DWORD nibble = data & 0xF;
  if (piece == 0) {
    // A time code word is judged only when piece 0 of the next one arrives, and only if piece 7
    // was the last one taken.
    const bool complete = m_tcLastPiece == 7;
    if (m_tcLocked) {
      if (complete && m_tcWord == m_tcExpected) {
        // Eight quarter frames span two frames, so the next word must read exactly two frames
        // later; any other value is a jump and counts as loss.
        m_tcExpected = AddFrames(m_tcWord, 2);
        TimeCodeEvent(kQuarterFrameEvent);
      } else {
        TimeCodeLoss(0);
      }
    } else if (complete) {
      m_tcLocked = true;
      m_tcExpected = AddFrames(m_tcWord, 2);
      m_fullTime = m_tcWord;
      TimeCodeEvent(kFullTimeEvent);
      if (m_in) m_in->Post(0x10, m_fullTime);
    } else {
      TimeCodeEvent(kIncompleteEvent);
    }
    m_tcWord = nibble;
    m_tcLastPiece = 0;
    return;
  }
  if (m_tcLastPiece == piece - 1) {
    // Piece n fills bits 4n to 4n+3, so piece 3 is shifted by 12. Plain OR is enough because piece
    // 0 overwrote the whole word.
    m_tcWord |= nibble << (4 * piece);
    m_tcLastPiece = piece;
    TimeCodeEvent(kQuarterFrameEvent);
  } else {
    TimeCodeLoss(piece);
  }
}

// A loss is reported once, on the change from locked to unlocked. After a bad piece above 0,
// further pieces are refused until a piece 0; on piece 0 the caller itself begins the new word.
void CoreTimebase::TimeCodeLoss(int piece) {
  if (m_tcLocked) {
    TimeCodeEvent(kLossEvent);
    if (m_in) m_in->Post(0x11, 0);
  }
  m_tcLocked = false;
  if (piece > 0) m_tcLastPiece = -1;
}

void CoreTimebase::TimeCodeEvent(int event) {
  if (StoppedOrArmed(m_state)) {
    // A stopped clock waits for the time code; the event still counts, so that a full time
    // that arrives now is not lost.
    m_state = kStateWaitingForTimeCode;
    m_control |= kTimeCodeStarted;
  }
  switch (event) {
    case kQuarterFrameEvent:
      ++m_qfCount;
      ++m_qfSinceTick;
      m_control = (m_control | kQuarterFrames) & ~kHoldTarget;
      break;
    case kFullTimeEvent:
      m_control |= kFullTime;
      m_inputTime = m_inputTicks = m_inputRem = 0;
      // Quarter frames are counted from this full time, which lets AdvanceTimeCode derive the
      // position of the latest one as full time plus count.
      m_qfCount = 0;
      m_qfSinceTick = 0;
      break;
    case kLossEvent:
      // Dropping a full time not yet taken keeps the next tick from locking to a position that is
      // no longer valid.
      m_control = (m_control | kTimeCodeLost) & ~kFullTime;
      break;
    default:
      break;
  }
}

// Runs time code forward by elapsed time between quarter frames, but keeps it below m_target, one
// quarter frame past the latest one.
void CoreTimebase::AdvanceTimeCode(std::int64_t elapsed) {
  if (m_control & (kTimeCodeStarted | kTimeCodeLost)) {
    m_state = kStateWaitingForTimeCode;
    m_control &= ~(kTimeCodeStarted | kTimeCodeLost);
  }
  if (m_state == kStateWaitingForTimeCode) {
    if (m_control & kFullTime) {
      m_control &= ~(kFullTime | kHoldTarget | kQuarterFrames);
      SetTimeCodeTime(UnitsFromFrames100(FramesFromWord(m_fullTime) * 100, m_rateCode));
      m_fullTimeUnits = m_tcTime;
      if (m_tcTime >= m_offsetTime) {
        m_songTime = m_tcTime - m_offsetTime;
        m_state = kStateLocked;
        // The word describes the moment its piece 0 was sent, and it is complete two frames later,
        // so the clock starts with two frames to make up.
        m_catchUp = UnitsFromFrames100(200, m_rateCode);
      } else {
        m_state = kStateBeforeOffset;
        m_songTime = 0;
      }
      m_target = m_tcTime + QuarterFrameUnits();
      m_qfSinceTick = 0;
    }
    return;
  }
  if (m_state != kStateBeforeOffset && m_state != kStateLocked &&
      m_state != kStateCatchingUp && m_state != kStateRunning) {
    return;
  }
  std::int64_t advance = 0;
  if ((m_control & kHoldTarget) == 0) {
    if (m_qfSinceTick > 0) {
      m_target += m_qfSinceTick * QuarterFrameUnits();
      const std::int64_t lastQuarterFrame = m_fullTimeUnits + m_qfCount * QuarterFrameUnits();
      // With quarter frames of 100 units, full time 0 and the clock at 60, the first quarter frame
      // moves m_target to 200 and the clock jumps to 100. An elapsed 30 then gives 130; an elapsed
      // 150 would pass the target, so the clock holds at 199.
      const std::int64_t jumpTo = std::min(lastQuarterFrame, m_target - 1);
      if (m_tcTime < jumpTo) advance += jumpTo - m_tcTime;
      m_qfSinceTick = 0;
      m_control &= ~kQuarterFrames;
    }
    advance += elapsed;
    if (m_tcTime + advance >= m_target) {
      advance = std::max<std::int64_t>(m_target - 1 - m_tcTime, 0);
      m_control |= kHoldTarget;
    }
    AdvanceTimeCodeTime(advance);
  }
  switch (m_state) {
    case kStateBeforeOffset:
      if (m_tcFrames100 >= m_offsetFrames100) m_state = kStateLocked;
      break;
    case kStateLocked:
      if (m_control & kRelease) {
        m_control &= ~kRelease;
        m_state = kStateCatchingUp;
      } else {
        // Song time stands still while locked; the time that passes is gathered here until
        // release.
        m_catchUp += advance;
      }
      break;
    case kStateCatchingUp:
      if (m_catchUp == 0) {
        m_state = kStateRunning;
      } else {
        m_catchUp += advance;
      }
      break;
    case kStateRunning: {
      m_songTime += advance;
      m_inputTime += advance;
      const std::int64_t b = TicksOf(advance, m_clockRem);
      m_clockTicks += static_cast<LONG>(b);
      m_inputTicks += b;
      m_pendingTicks += b;
      break;
    }
    default:
      break;
  }
}

// --- MIDI clock input ---

void CoreTimebase::ClockMessage(BYTE status, DWORD timeMs) {
  const bool started = (m_control & (kStartedByStart | kStartedByContinue)) != 0;
  switch (status) {
    case 0xF8: {
      // Unsigned subtraction stays right when the millisecond counter wraps; the signed test below
      // sorts out equal or earlier stamps.
      const DWORD interval = timeMs - m_lastClockMs;
      if (!m_haveLastClock || static_cast<std::int32_t>(interval) > 0) {
        const bool shortInterval = m_haveLastClock && interval < kClockGapMs;
        // Tempo needs two short intervals in a row, so the first one after a gap only sets
        // m_intervalValid. An interval of 20 ms gives 480 ms per quarter, or 125 beats per minute.
        if (shortInterval && m_intervalValid) {
          const std::int64_t quarterMs =
              std::clamp<std::int64_t>(std::int64_t{interval} * 24, kFastestClockMs, kSlowestClockMs);
          m_clockTempo = m_tempo = quarterMs * kUnitsPerMs;
        } else {
          m_intervalValid = shortInterval;
        }
      } else {
        m_clockTempo = m_tempo = kSlowestClockMs * kUnitsPerMs;
      }
      m_lastClockMs = timeMs;
      m_haveLastClock = true;
      if (started) {
        ++m_clocksReceived;
        m_control = (m_control | kClocksArrived) & ~kHoldBoundary;
      }
      break;
    }
    case 0xFA:
    case 0xFB:
      // A repeated start or continue is ignored until a stop clears the flags, so it cannot rewind
      // a running song.
      if (started) break;
      m_clocksReceived = 0;
      if (status == 0xFA) {
        m_songTicks = 0;
        m_songTime = 0;
        m_clockBoundary = 0;
      }
      m_control = (m_control | (status == 0xFA ? kStartedByStart : kStartedByContinue)) &
                  ~(kClocksArrived | kRelease | kStopReceived | kHoldBoundary);
      Start(0);
      m_lastClockTick = m_clockBoundary;
      break;
    case 0xFC:
      if (m_state == kStateStarting || m_state == kStateLocked || m_state == kStateCatchingUp ||
          m_state == kStateRunning) {
        m_control = (m_control & ~(kStartedByStart | kStartedByContinue)) | kStopReceived;
      }
      break;
    default:
      break;
  }
}

void CoreTimebase::AdvanceMidiClock(std::int64_t elapsed) {
  const bool started = (m_control & (kStartedByStart | kStartedByContinue)) != 0;
  if (!started) {
    if (m_state == kStateStarting || m_state == kStateStopping) {
      if (m_state == kStateStopping) {
        // This is the tick held back by the run-on below, and it brings the clock onto the
        // boundary before Stop.
        ++m_songTicks;
        ++m_clockTicks;
      }
      Stop(true);
    } else if (m_state == kStateLocked || m_state == kStateCatchingUp ||
               m_state == kStateRunning) {
      // Run on to one tick before the next clock boundary, then stop there.
      const LONG limit = m_lastClockTick + (m_clocksReceived + 1) * m_ticksPerClock - 1;
      const std::int64_t b = std::max<LONG>(limit - m_clockTicks, 0);
      m_clockTicks += static_cast<LONG>(b);
      m_pendingTicks += b + m_bufferedTicks;
      m_bufferedTicks = 0;
      m_clocksReceived = 0;
      m_state = kStateStopping;
    }
    return;
  }
  if (m_state == kStateStarting) {
    if (m_clocksReceived == 0) return;
    m_state = kStateLocked;
    m_lastClockTick = m_clockTicks;
    --m_clocksReceived; // the first clock marks where counting starts
  } else if (m_state == kStateLocked && (m_control & kRelease)) {
    m_control &= ~kRelease;
    m_state = kStateCatchingUp;
    // Ticks gathered while locked are handed over in one go, so none are lost between lock and
    // release.
    m_pendingTicks += m_bufferedTicks;
    m_bufferedTicks = 0;
  } else if (m_state == kStateCatchingUp) {
    m_state = kStateRunning;
  }
  if (m_state != kStateLocked && m_state != kStateCatchingUp && m_state != kStateRunning) return;

  m_inputTime += elapsed;
  if (m_state != kStateLocked) m_songTime += elapsed;
  std::int64_t m = (m_control & kHoldBoundary) ? 0 : TicksOf(elapsed, m_clockRem);
  if (m_clocksReceived > 0) {
    // Received clocks pull the position up to their boundary. With 5 ticks per clock, last clock
    // at 100, the clock at 103 and one clock received, one elapsed tick gives 104, raised to 105;
    // eight would give 111, cut to 109.
    const LONG clocksAt = m_lastClockTick + m_clocksReceived * m_ticksPerClock;
    std::int64_t position = m_clockTicks + m;
    if (position < clocksAt) position = clocksAt;
    const LONG limit = clocksAt + m_ticksPerClock - 1;
    if (position > limit) {
      position = limit;
      m_control |= kHoldBoundary;
    }
    m = position - m_clockTicks;
    m_lastClockTick = clocksAt;
    m_clocksReceived = 0;
    m_control &= ~kClocksArrived;
  } else {
    // Without a new clock the position stops one tick short of the next boundary and holds until
    // ClockMessage clears kHoldBoundary.
    const LONG limit = m_lastClockTick + m_ticksPerClock - 1;
    if (m_clockTicks + m > limit) {
      m = std::max<std::int64_t>(limit - m_clockTicks, 0);
      m_control |= kHoldBoundary;
    }
  }
  m_clockTicks += static_cast<LONG>(m);
  m_inputTicks += m;
  if (m_state == kStateLocked) {
    m_bufferedTicks += m;
  } else {
    m_pendingTicks += m;
  }
}

} // namespace core
