/*
 * Tests the event log from the caller's side: a source is registered, entries are reported through
 * it and the source is given back. Two tests install a FakeEventLog through a scoped guard and
 * look at the records it kept, while the last one runs with the sink that is there by default. The
 * priority table is checked without any source.
 */
#include "platform/sys/EventLog.h"
#include "platform/sys/FakeEventLog.h"

#include <gtest/gtest.h>

#include <syslog.h>

namespace sys {
namespace {

// Several event types share a priority, and a value outside the known types, such as 0x40, falls
// back to LOG_INFO.
TEST(EventLog, EventTypesMapToSyslogPriorities) {
  struct Case {
    WORD type;
    int priority;
  } cases[] = {
      {EVENTLOG_ERROR_TYPE, LOG_ERR},         {EVENTLOG_WARNING_TYPE, LOG_WARNING},
      {EVENTLOG_AUDIT_FAILURE, LOG_WARNING},  {EVENTLOG_AUDIT_SUCCESS, LOG_NOTICE},
      {EVENTLOG_INFORMATION_TYPE, LOG_INFO},  {EVENTLOG_SUCCESS, LOG_INFO},
      {0x40, LOG_INFO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(SyslogPriority(c.type), c.priority);
  }
}

TEST(EventLog, ReportedEntriesReachTheSinkWithSourceStringsAndData) {
  FakeEventLog log;
  ScopedEventLogSink installed(log);
  HEVENTLOG source = RegisterEventSource(nullptr, kEventSourceName);
  ASSERT_NE(source, nullptr);
  const char* strings[] = {"CMainFrame::OpenNerb failed NERB_CLSID create"};
  // After the category 0 and the event id 3 come the string count 1 and the data size 0, which say
  // how much of the last two pointers is read.
  EXPECT_TRUE(ReportEvent(source, EVENTLOG_ERROR_TYPE, 0, 3, nullptr, 1, 0, strings, nullptr));
  const BYTE data[] = {0x01, 0xAB};
  const char* two[] = {"first", "second"};
  EXPECT_TRUE(ReportEvent(source, EVENTLOG_WARNING_TYPE, 2, 9, nullptr, 2, 2, two, data));
  EXPECT_TRUE(DeregisterEventSource(source));

  // The records stay readable after the source is closed.
  const std::vector<EventRecord> records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (EventRecord{"Tunelark", EVENTLOG_ERROR_TYPE, 0, 3,
                                     {"CMainFrame::OpenNerb failed NERB_CLSID create"}, {}}));
  EXPECT_EQ(FormatEventMessage(records[0]),
            "event 3 category 0: CMainFrame::OpenNerb failed NERB_CLSID create");
  // Strings are joined with a bar and data bytes are written as two hex digits each, so {0x01,
  // 0xAB} ends the text as "01 AB".
  EXPECT_EQ(FormatEventMessage(records[1]), "event 9 category 2: first | second data: 01 AB");
}

TEST(EventLog, RefusesBadSourcesAndArguments) {
  FakeEventLog log;
  ScopedEventLogSink installed(log);
  EXPECT_EQ(RegisterEventSource("otherhost", kEventSourceName), nullptr);
  EXPECT_EQ(RegisterEventSource(nullptr, ""), nullptr);
  EXPECT_EQ(RegisterEventSource(nullptr, nullptr), nullptr);
  HEVENTLOG source = RegisterEventSource(nullptr, kEventSourceName);
  EXPECT_FALSE(ReportEvent(nullptr, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 0, 0, nullptr, nullptr));
  // A count of one string without a string array is refused, as are four data bytes without a data
  // pointer below.
  EXPECT_FALSE(ReportEvent(source, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(ReportEvent(source, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 0, 4, nullptr, nullptr));
  // None of the refused calls may leave a partial record in the sink.
  EXPECT_TRUE(log.Records().empty());
  DeregisterEventSource(source);
  EXPECT_FALSE(DeregisterEventSource(nullptr));
}

TEST(EventLog, SyslogSinkWritesWithoutALogDaemon) {
  // Where no syslog daemon listens the entry is dropped; the call must still succeed.
  HEVENTLOG source = RegisterEventSource(nullptr, kEventSourceName);
  const char* strings[] = {"event log test entry"};
  EXPECT_TRUE(
      ReportEvent(source, EVENTLOG_INFORMATION_TYPE, 0, 1, nullptr, 1, 0, strings, nullptr));
  DeregisterEventSource(source);
}

} // namespace
} // namespace sys
