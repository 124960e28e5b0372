#pragma once
// Failures the user cannot see but support must find (a package page layout that cannot be
// read) go to the application event log under the program's event source.

#include "platform/sys/SysTypes.h"

#include <string>
#include <vector>

namespace navigation {

/// The event identifier whose message is "A non-fatal error occurred. Error was: %1".
inline constexpr DWORD kNonFatalErrorEvent = 4;

/// Writes one event of `type` and `eventId` with `strings` under the source "Tunelark".
/// Returns the result of closing the source, 0 when it cannot be opened. [any thread]
BOOL ReportEventLogError(WORD type, DWORD eventId, const std::vector<std::string>& strings);

} // namespace navigation
