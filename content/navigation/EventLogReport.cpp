/*
 * Opens the event source, writes one event and closes the source; the result of the write itself
 * is not part of the return value.
 */
#include "content/navigation/EventLogReport.h"

#include "platform/sys/EventLog.h"

namespace navigation {

BOOL ReportEventLogError(WORD type, DWORD eventId, const std::vector<std::string>& strings) {
  sys::HEVENTLOG source = sys::RegisterEventSource(nullptr, sys::kEventSourceName);
  if (source == nullptr) return 0;
  std::vector<const char*> texts;
  texts.reserve(strings.size());
  // The pointers borrow from `strings`, which must stay unchanged until ReportEvent returns.
  for (const std::string& text : strings) texts.push_back(text.c_str());
  sys::ReportEvent(source, type, 0, eventId, nullptr, static_cast<WORD>(texts.size()), 0,
                   texts.data(), nullptr);
  return sys::DeregisterEventSource(source);
}

} // namespace navigation
