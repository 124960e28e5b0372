#pragma once
// Test double for the event log: records the entries instead of writing them to syslog.

#include "platform/sys/EventLog.h"

#include <mutex>
#include <vector>

namespace sys {

/// Records every entry in order. Install it with ScopedEventLogSink. Thread-safe.
class FakeEventLog final : public EventLogSink {
public:
  /// The entries written so far. [any thread]
  std::vector<EventRecord> Records() const;

  void Write(const EventRecord& record) override;

private:
  mutable std::mutex m_mutex;
  std::vector<EventRecord> m_records;
};

} // namespace sys
