#include "content/pathwarden/PlaceholderHandlers.h"

namespace navigation {

PlaceholderRegistry::Found FindPlaceholderHandler(std::string_view placeholder) {
  return PlaceholderRegistry::Process().Find(placeholder);
}

} // namespace navigation
