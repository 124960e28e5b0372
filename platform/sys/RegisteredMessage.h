#pragma once
// Registered window messages: one number per name, the same for every caller in the process,
// in the range 0xC000 to 0xFFFF. [any thread]

#include "platform/sys/SysTypes.h"

namespace sys {

/// The message number of `name` (compared exactly); 0 for a null or empty name or when the
/// range is used up.
UINT RegisterWindowMessage(const char* name);

} // namespace sys
