#pragma once
// One line of text in the application event log under the program's event source: what the
// device layers report of themselves (lost messages, late blocks, thread priorities).

#include "platform/sys/EventLog.h"

#include <string>

namespace sys {

/// Writes `text` as one entry of `type` (EVENTLOG_WARNING_TYPE, ...) under kEventSourceName;
/// FALSE when the entry could not be written. Not for a real-time thread. [any thread]
BOOL ReportEventText(WORD type, const std::string& text);

} // namespace sys
