#pragma once
// The song client's class entry for the test plug-in module's class table.

#include "platform/com/HResult.h"
#include "platform/com/Guid.h"

namespace pluginhosttest {

/// Creates a song client and queries it for `iid`.
HRESULT CreateSongClient(REFIID iid, void** object) noexcept;

} // namespace pluginhosttest
