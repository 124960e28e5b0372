#pragma once
// The module's drawing-library session: started before the first picture is loaded and stopped
// after the last is released. Each module that links this library keeps its own count.

#include "platform/com/WinTypes.h"

namespace pictures {

/// Opens the session (counted); always TRUE here, since Qt's image code needs no start-up.
/// [UI thread]
BOOL StartGdiPlus();

/// Closes one start; the count never goes below 0. [UI thread]
void StopGdiPlus();

/// True while at least one start is open. Pictures assert it in debug builds: using one after
/// the last stop is a programming error. [UI thread]
bool GdiPlusStarted();

} // namespace pictures
