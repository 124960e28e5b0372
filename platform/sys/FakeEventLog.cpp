/*
 * Appends entries under a mutex and hands readers a copy, which later writes leave unchanged.
 */
#include "platform/sys/FakeEventLog.h"

namespace sys {

std::vector<EventRecord> FakeEventLog::Records() const {
  std::lock_guard lock(m_mutex);
  return m_records;
}

void FakeEventLog::Write(const EventRecord& record) {
  std::lock_guard lock(m_mutex);
  m_records.push_back(record);
}

} // namespace sys
