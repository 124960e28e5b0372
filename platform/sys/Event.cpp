#include "platform/sys/Event.h"

#include <new>

namespace sys {

Event::Event(EventReset reset, bool initiallySet) : m_reset(reset) {
  if (initiallySet) {
    RaiseSignal();
  }
}

void Event::Set() {
  // Setting only ever adds a signal, so it needs no lock: a waiter holding the wait lock sees
  // the state either before or after, and is woken in the second case.
  RaiseSignal();
}

void Event::Reset() {
  // Under the wait lock, as every change that takes a signal away: a wait for several
  // objects then sees them all set at one moment.
  std::lock_guard lock(WaitLock());
  LowerSignal();
}

bool Event::IsSet() const {
  return SignalRaised();
}

bool Event::IsSignalled() const {
  return SignalRaised();
}

void Event::Consume() {
  if (m_reset == EventReset::Auto) {
    LowerSignal();
  }
}

HANDLE CreateEvent(BOOL manualReset, BOOL initialState) {
  return new (std::nothrow)
      Event(manualReset ? EventReset::Manual : EventReset::Auto, initialState != FALSE);
}

namespace {

BOOL ApplyToEvent(HANDLE handle, void (Event::*change)()) {
  auto* event = dynamic_cast<Event*>(handle);
  if (event == nullptr) {
    return FALSE;
  }
  (event->*change)();
  return TRUE;
}

} // namespace

BOOL SetEvent(HANDLE event) {
  return ApplyToEvent(event, &Event::Set);
}

BOOL ResetEvent(HANDLE event) {
  return ApplyToEvent(event, &Event::Reset);
}

} // namespace sys
