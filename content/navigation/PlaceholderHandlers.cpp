/*
 * Answers each lookup with null, whatever the placeholder.
 */
#include "content/navigation/PlaceholderHandlers.h"

namespace navigation {

PlaceholderHandler FindPlaceholderHandler(std::string_view) { return nullptr; }

} // namespace navigation
