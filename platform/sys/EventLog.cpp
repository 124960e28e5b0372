/*
 * Turns Windows-style event reports into records and passes them to a replaceable sink, syslog by
 * default. A caller registers a source, reports through that handle and deregisters it at the end.
 * ReportEvent copies strings and data into the record before the sink sees it.
 */
#include "platform/sys/EventLog.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <syslog.h>

namespace sys {

struct EventSource {
  std::string name;
};

namespace {

ServiceSlot<EventLogSink>& Slot() {
  // Constructed before the slot that refers to it, and so destroyed after it.
  static SyslogEventLog fallback;
  static ServiceSlot<EventLogSink> slot(fallback);
  return slot;
}

} // namespace

int SyslogPriority(WORD type) {
  switch (type) {
  case EVENTLOG_ERROR_TYPE:
    return LOG_ERR;
  case EVENTLOG_WARNING_TYPE:
  case EVENTLOG_AUDIT_FAILURE:
    return LOG_WARNING;
  case EVENTLOG_AUDIT_SUCCESS:
    return LOG_NOTICE;
  default:
    return LOG_INFO;
  }
}

std::string FormatEventMessage(const EventRecord& record) {
  std::string text = "event " + std::to_string(record.eventId) + " category " +
                     std::to_string(record.category) + ":";
  // Event 7, category 1, strings "a" and "b" and data byte 0x0F give "event 7 category 1: a | b
  // data: 0F".
  const char* separator = " ";
  for (const std::string& s : record.strings) {
    text += separator;
    text += s;
    separator = " | ";
  }
  if (!record.data.empty()) {
    text += " data:";
    for (BYTE b : record.data) {
      // Room for a space, two hex digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", b);
      text += hex;
    }
  }
  return text;
}

void SyslogEventLog::Write(const EventRecord& record) {
  // openlog keeps the identity pointer, and the identity is process-wide: both live here.
  static std::mutex mutex;
  static std::string identity;
  const std::string message = FormatEventMessage(record);
  // Held through the syslog call as well, otherwise another thread could switch the identity
  // between openlog and the write.
  std::lock_guard lock(mutex);
  // Reopens only when the source changes from the last entry.
  if (identity != record.source) {
    identity = record.source;
    openlog(identity.c_str(), LOG_PID, LOG_USER);
  }
  // The "%s" keeps percent signs in the message from being read as format directives.
  syslog(SyslogPriority(record.type), "%s", message.c_str());
}

EventLogSink* SetEventLogSink(EventLogSink* sink) {
  return Slot().Set(sink);
}

HEVENTLOG RegisterEventSource(const char* serverName, const char* sourceName) {
  if (serverName != nullptr || sourceName == nullptr || *sourceName == '\0') {
    return nullptr;
  }
  return new (std::nothrow) EventSource{sourceName};
}

BOOL ReportEvent(HEVENTLOG source, WORD type, WORD category, DWORD eventId, const void* userSid,
                 WORD numStrings, DWORD dataSize, const char* const* strings, const void* rawData) {
  if (source == nullptr || (numStrings > 0 && strings == nullptr) ||
      (dataSize > 0 && rawData == nullptr)) {
    return FALSE;
  }
  EventRecord record{source->name, type, category, eventId, {}, {}};
  for (WORD i = 0; i < numStrings; ++i) {
    // A null entry becomes an empty string, so later strings keep their positions.
    record.strings.emplace_back(strings[i] ? strings[i] : "");
  }
  const auto* bytes = static_cast<const BYTE*>(rawData);
  record.data.assign(bytes, bytes + dataSize);
  Slot().Get().Write(record);
  return TRUE;
}

BOOL DeregisterEventSource(HEVENTLOG source) { return DeleteHandleObject(source); }

} // namespace sys
