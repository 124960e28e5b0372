#include "platform/sys/Event.h"

#include <new>

namespace sys {

Event::Event(EventReset reset, bool initiallySet) : m_reset(reset), m_set(initiallySet) {}

void Event::Set() {
  std::lock_guard lock(WaitLock());
  m_set = true;
  WakeWaiters();
}

void Event::Reset() {
  std::lock_guard lock(WaitLock());
  m_set = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(WaitLock());
  return m_set;
}

bool Event::IsSignalled() const {
  return m_set;
}

void Event::Consume() {
  if (m_reset == EventReset::Auto) {
    m_set = false;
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
