#pragma once
// The handlers that fill the placeholders ("{?name}") of navigator page templates.

#include "content/navigation/CChunkQueue.h"

#include <string>
#include <string_view>

namespace navigation {

/// Appends a placeholder's output for the package library query `handle` to `queue`.
using PlaceholderHandler = void (*)(CChunkQueue& queue, const std::string& handle);

/// The handler registered for `placeholder` (braces included); null when there is none. No
/// handler is registered yet, so every placeholder expands to nothing. [any thread]
PlaceholderHandler FindPlaceholderHandler(std::string_view placeholder);

} // namespace navigation
