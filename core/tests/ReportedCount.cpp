/*
 * Adds up the numbers captured from the first string of each matching warning: captures of 3 and 4
 * give 7, no match 0.
 */
#include "core/tests/ReportedCount.h"

#include <string>

namespace core::testing {

int Reported(const sys::FakeEventLog& log, const std::regex& text) {
  int reported = 0;
  for (const sys::EventRecord& record : log.Records()) {
    std::smatch match;
    if (record.type == sys::EVENTLOG_WARNING_TYPE && !record.strings.empty() &&
        std::regex_search(record.strings[0], match, text))
      reported += std::stoi(match[1].str());
  }
  return reported;
}

} // namespace core::testing
