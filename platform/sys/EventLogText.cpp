/*
 * Opens an event source for each call, writes the text as the entry's single string, and closes
 * the source whether or not the write succeeded.
 */
#include "platform/sys/EventLogText.h"

#include "platform/sys/EventLog.h"

namespace sys {

BOOL ReportEventText(WORD type, const std::string& text) {
  HEVENTLOG source = RegisterEventSource(nullptr, kEventSourceName);
  if (source == nullptr) return FALSE;
  const char* strings[] = {text.c_str()};
  const BOOL written = ReportEvent(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(source);
  return written;
}

} // namespace sys
