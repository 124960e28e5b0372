/*
 * Checks that a reported error reaches the event log as exactly one record with the expected
 * fields.
 */
#include "content/navigation/EventLogReport.h"

#include "platform/sys/EventLog.h"
#include "platform/sys/FakeEventLog.h"

#include <gtest/gtest.h>

namespace navigation {
namespace {

TEST(EventLogReportTest, OneRecordUnderTheProgramSource) {
  sys::FakeEventLog log;
  // Declared after the log it refers to, so it is destroyed first.
  sys::ScopedEventLogSink sink(log);
  EXPECT_NE(ReportEventLogError(sys::EVENTLOG_ERROR_TYPE, kNonFatalErrorEvent, {"XML Error", ""}), 0);
  ASSERT_EQ(log.Records().size(), 1u);
  const sys::EventRecord record = log.Records().front();
  EXPECT_EQ(record.source, "Tunelark");
  EXPECT_EQ(record.type, sys::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(record.category, 0);
  EXPECT_EQ(record.eventId, 4u);
  // The empty second string must be kept as an entry, not dropped.
  EXPECT_EQ(record.strings, (std::vector<std::string>{"XML Error", ""}));
  EXPECT_TRUE(record.data.empty());
}

} // namespace
} // namespace navigation
