#pragma once
// The application event log: ReportEvent-shaped calls that go to syslog, the event source as
// the syslog identity and the event type as the syslog priority. Tests replace the sink with a
// FakeEventLog that records the entries.

#include "platform/sys/ServiceSlot.h"
#include "platform/sys/SysTypes.h"

#include <string>
#include <vector>

namespace sys {

/// The program's event source name.
inline constexpr char kEventSourceName[] = "Tunelark";

/// Event types.
inline constexpr WORD EVENTLOG_SUCCESS = 0x0000;
inline constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
inline constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
inline constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;
inline constexpr WORD EVENTLOG_AUDIT_SUCCESS = 0x0008;
inline constexpr WORD EVENTLOG_AUDIT_FAILURE = 0x0010;

/// One entry of the log.
struct EventRecord {
  std::string source;
  WORD type = EVENTLOG_INFORMATION_TYPE;
  WORD category = 0;
  DWORD eventId = 0;
  std::vector<std::string> strings;
  std::vector<BYTE> data;

  friend bool operator==(const EventRecord&, const EventRecord&) = default;
};

/// Where entries go. Implementations are thread-safe.
class EventLogSink {
public:
  virtual ~EventLogSink() = default;

  /// Writes one entry. [any thread]
  virtual void Write(const EventRecord& record) = 0;
};

/// The syslog priority of an event type: error LOG_ERR, warning and audit failure LOG_WARNING,
/// audit success LOG_NOTICE, information, success and unknown types LOG_INFO. [any thread]
int SyslogPriority(WORD type);

/// The text written for an entry: "event <id> category <c>: " and the strings joined by " | ",
/// then " data:" and the data bytes in hex when there are any. [any thread]
std::string FormatEventMessage(const EventRecord& record);

/// The default sink: syslog (facility user, with the process id) under the entry's source.
class SyslogEventLog final : public EventLogSink {
public:
  void Write(const EventRecord& record) override;
};

/// Makes `sink` current (null restores syslog) and returns the sink it replaces (never null).
/// The sink must outlive every call that may still use it. [any thread]
EventLogSink* SetEventLogSink(EventLogSink* sink);

/// Handle of a registered event source.
struct EventSource;
using HEVENTLOG = EventSource*;

/// Opens an event source; `serverName` must be null (the local machine). Null for a remote
/// server, a null or empty source or no memory. Release with DeregisterEventSource.
/// [any thread]
HEVENTLOG RegisterEventSource(const char* serverName, const char* sourceName);

/// Writes one entry of `numStrings` strings and `dataSize` bytes of data through the current
/// sink. `userSid` is ignored. FALSE for a null handle, or null strings or data where a count
/// says there are some. [any thread]
BOOL ReportEvent(HEVENTLOG source, WORD type, WORD category, DWORD eventId, const void* userSid,
                 WORD numStrings, DWORD dataSize, const char* const* strings, const void* rawData);

/// Closes an event source; FALSE for a null handle. [any thread]
BOOL DeregisterEventSource(HEVENTLOG source);

/// Installs an event-log sink for the lifetime of the guard.
using ScopedEventLogSink = ScopedService<EventLogSink, &SetEventLogSink>;

} // namespace sys
