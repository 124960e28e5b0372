/*
 * Stores posted and sent messages in one list under a mutex; each arrival wakes the threads
 * waiting for a number of them.
 */
#include "platform/sys/FakeMessageTarget.h"

#include <chrono>

namespace sys {

void FakeMessageTarget::SetSendResult(LRESULT result) {
  std::lock_guard lock(m_mutex);
  m_sendResult = result;
}

std::vector<RecordedMessage> FakeMessageTarget::WaitForMessages(std::size_t count,
                                                                DWORD timeoutMs) const {
  std::unique_lock lock(m_mutex);
  // The predicate is tested before sleeping and after each wake-up, so earlier messages count and
  // a spurious wake-up does not end the wait. After a timeout the caller simply gets a list
  // shorter than `count`.
  m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                     [&] { return m_messages.size() >= count; });
  return m_messages;
}

std::vector<RecordedMessage> FakeMessageTarget::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_messages;
}

bool FakeMessageTarget::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(m_mutex);
  m_messages.push_back({message, wParam, lParam, false});
  m_arrived.notify_all();
  return true;
}

LRESULT FakeMessageTarget::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(m_mutex);
  m_messages.push_back({message, wParam, lParam, true});
  m_arrived.notify_all();
  return m_sendResult;
}

} // namespace sys
