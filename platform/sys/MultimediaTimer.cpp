#include "platform/sys/MultimediaTimer.h"

#include "platform/sys/Event.h"
#include "platform/sys/ThreadPriority.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/prctl.h>
#include <system_error>
#include <thread>

namespace sys {

namespace {

using Clock = std::chrono::steady_clock;

enum class SlotState {
  Free,     // no timer; a thread that ended may still wait to be joined
  Reserved, // being set up by timeSetEvent
  Armed,    // ticking
  Killed,   // stopped; its thread ends after the running callback
};

// One timer and its thread. Slots are reused; a timer id names a slot and a generation, so a
// stale id never reaches the timer that took the slot over.
struct TimerSlot {
  std::mutex mutex;
  std::condition_variable wake; // deadline changed or timer stopped
  SlotState state = SlotState::Free;
  UINT index = 0;
  UINT generation = 0;
  bool periodic = false;
  LPTIMECALLBACK procedure = nullptr;
  DWORD_PTR user = 0;
  Event* event = nullptr;
  Clock::duration period{};
  Clock::time_point deadline{};
  Clock::time_point lastDeadline{}; // deadline of the last tick
  bool fired = false;               // at least one tick since the timer was set
  bool inCallback = false;
  UINT firingId = 0;         // id of the tick whose callback runs
  bool killerJoins = false;  // a timeKillEvent on another thread joins this thread
  std::thread thread;

  UINT Id() const { return generation * kMaxTimers + index + 1; }
};

struct TimerTable {
  TimerTable() {
    for (UINT i = 0; i < kMaxTimers; ++i) {
      slots[i].index = i;
    }
  }
  std::mutex allocation;
  TimerSlot slots[kMaxTimers];
};

// Never destroyed: timer threads may still run while static objects are torn down at exit.
TimerTable& Table() {
  static TimerTable* table = new TimerTable;
  return *table;
}

thread_local TimerSlot* tCurrentSlot = nullptr;

struct TimerSetup {
  UINT delayMs = 0;
  bool periodic = false;
  LPTIMECALLBACK procedure = nullptr;
  DWORD_PTR user = 0;
  Event* event = nullptr;
};

// Gives the slot a new id and its first deadline. Slot lock held.
void Arm(TimerSlot& slot, const TimerSetup& setup) {
  do {
    ++slot.generation;
  } while (slot.Id() == 0);
  slot.periodic = setup.periodic;
  slot.procedure = setup.procedure;
  slot.user = setup.user;
  slot.event = setup.event;
  slot.period = std::chrono::milliseconds(setup.delayMs);
  slot.deadline = Clock::now() + slot.period;
  slot.fired = false;
  slot.killerJoins = false;
  slot.state = SlotState::Armed;
}

// The deadline after `last` on the grid of `period`: the next one, or, when that has passed by
// a whole period or more, the latest grid point not after `now` (missed ticks are skipped).
Clock::time_point NextDeadline(Clock::time_point last, Clock::duration period,
                               Clock::time_point now) {
  Clock::time_point next = last + period;
  if (now >= next + period) {
    next += ((now - next) / period) * period;
  }
  return next;
}

void RunTimer(TimerSlot& slot) {
  tCurrentSlot = &slot;
  SetCurrentThreadPriority(ThreadPriority::RealTime);
  // Normal threads' sleeps may end up to 50 us late to save wake-ups; a clock wants none.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::unique_lock lock(slot.mutex);
  for (;;) {
    while (slot.state == SlotState::Armed && Clock::now() < slot.deadline) {
      slot.wake.wait_until(lock, slot.deadline);
    }
    if (slot.state != SlotState::Armed) {
      break;
    }
    const UINT id = slot.Id();
    const LPTIMECALLBACK procedure = slot.procedure;
    const DWORD_PTR user = slot.user;
    Event* const event = slot.event;
    slot.firingId = id;
    slot.inCallback = true;
    slot.lastDeadline = slot.deadline;
    slot.fired = true;
    lock.unlock();
    if (event) {
      event->Set();
    } else {
      procedure(id, 0, user, 0, 0);
    }
    lock.lock();
    slot.inCallback = false;
    if (slot.state != SlotState::Armed) {
      break;
    }
    if (slot.Id() != id) {
      continue; // the one-shot callback set a new timer on this thread
    }
    if (!slot.periodic) {
      break;
    }
    slot.deadline = NextDeadline(slot.lastDeadline, slot.period, Clock::now());
  }
  if (!slot.killerJoins) {
    slot.state = SlotState::Free;
  }
}

TimerSlot* SlotOf(UINT timerId) {
  if (timerId == 0) {
    return nullptr;
  }
  return &Table().slots[(timerId - 1) % kMaxTimers];
}

MMRESULT StartTimer(const TimerSetup& setup) {
  if (setup.delayMs == 0) {
    return 0;
  }
  // A one-shot timer set again from its own callback continues on the same thread.
  if (TimerSlot* own = tCurrentSlot) {
    std::lock_guard lock(own->mutex);
    if (own->inCallback && !own->periodic && own->state == SlotState::Armed &&
        own->Id() == own->firingId) {
      Arm(*own, setup);
      return own->Id();
    }
  }
  TimerTable& table = Table();
  std::lock_guard allocation(table.allocation);
  for (TimerSlot& slot : table.slots) {
    std::unique_lock lock(slot.mutex);
    if (slot.state != SlotState::Free) {
      continue;
    }
    slot.state = SlotState::Reserved;
    lock.unlock();
    if (slot.thread.joinable()) {
      slot.thread.join(); // the previous timer's thread has left its loop
    }
    lock.lock();
    Arm(slot, setup);
    try {
      slot.thread = std::thread(RunTimer, std::ref(slot));
    } catch (const std::system_error&) {
      slot.state = SlotState::Free;
      return 0;
    }
    return slot.Id();
  }
  return 0;
}

} // namespace

MMRESULT timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK procedure, DWORD_PTR user,
                      UINT flags) {
  if (procedure == nullptr ||
      (flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) != 0) {
    return 0;
  }
  return StartTimer({delayMs, (flags & TIME_PERIODIC) != 0, procedure, user, nullptr});
}

MMRESULT timeSetEvent(UINT delayMs, UINT resolutionMs, HANDLE event, UINT flags) {
  auto* target = dynamic_cast<Event*>(event);
  if (target == nullptr || (flags & TIME_CALLBACK_EVENT_PULSE) != 0) {
    return 0;
  }
  return StartTimer({delayMs, (flags & TIME_PERIODIC) != 0, nullptr, 0, target});
}

MMRESULT timeKillEvent(UINT timerId) {
  TimerSlot* slot = SlotOf(timerId);
  if (slot == nullptr) {
    return MMSYSERR_INVALPARAM;
  }
  std::unique_lock lock(slot->mutex);
  if (slot->state != SlotState::Armed || slot->Id() != timerId) {
    return MMSYSERR_INVALPARAM;
  }
  slot->state = SlotState::Killed;
  if (tCurrentSlot == slot) {
    return TIMERR_NOERROR; // from the callback: the thread ends when it returns
  }
  slot->killerJoins = true;
  slot->wake.notify_all();
  lock.unlock();
  slot->thread.join();
  lock.lock();
  slot->killerJoins = false;
  slot->state = SlotState::Free;
  return TIMERR_NOERROR;
}

MMRESULT SetTimerPeriod(UINT timerId, UINT periodMs) {
  TimerSlot* slot = SlotOf(timerId);
  if (slot == nullptr || periodMs == 0) {
    return MMSYSERR_INVALPARAM;
  }
  std::lock_guard lock(slot->mutex);
  if (slot->state != SlotState::Armed || slot->Id() != timerId || !slot->periodic) {
    return MMSYSERR_INVALPARAM;
  }
  slot->period = std::chrono::milliseconds(periodMs);
  if (slot->fired && !slot->inCallback) {
    slot->deadline = slot->lastDeadline + slot->period;
    slot->wake.notify_all();
  }
  return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT periodMs) {
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT periodMs) {
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

DWORD timeGetTime() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      Clock::now().time_since_epoch());
  return static_cast<DWORD>(ms.count());
}

std::int64_t MonotonicUnits() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
  return ns.count() / 100;
}

} // namespace sys
