#pragma once
// How the content protocol finds the handler of a placeholder ("{?name}") of a navigator
// page template: through the placeholder registry of the process.

#include "content/pathwarden/templates/PlaceholderHandler.h"
#include "content/pathwarden/templates/PlaceholderRegistry.h"

#include <string_view>

namespace pathwarden {

/// The handler registered for `placeholder` (braces included, compared byte for byte);
/// empty when there is none. The handler stays registered while the answer is held.
/// [any thread]
PlaceholderRegistry::Found FindPlaceholderHandler(std::string_view placeholder);

} // namespace pathwarden
