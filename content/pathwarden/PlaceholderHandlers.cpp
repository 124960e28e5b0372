/*
 * Passes each placeholder lookup to the process-wide registry and keeps no result itself.
 */
#include "content/pathwarden/PlaceholderHandlers.h"

namespace pathwarden {

PlaceholderRegistry::Found FindPlaceholderHandler(std::string_view placeholder) {
  return PlaceholderRegistry::Process().Find(placeholder);
}

} // namespace pathwarden
