/*
 * Finds the module's embedded resources, strings and event messages by number, with an empty span,
 * nullopt or null for an unknown one.
 */
#include "content/resources/ResourceTable.h"

#include <algorithm>

namespace resources {

std::span<const std::uint8_t> FindResource(std::uint16_t id) {
  const auto table = EmbeddedResources();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [id](const NamedResource& entry) { return entry.id == id; });
  // An entry without data gives the same empty span as an unknown id, so callers need to test only
  // for emptiness.
  if (found == table.end() || found->data == nullptr) {
    return {};
  }
  return {found->data, found->size};
}

std::optional<std::u16string_view> LoadModuleString(unsigned id) {
  switch (id) {
  case 100:
    return u"Assetshelf";
  case 101:
    return u"Yes";
  default:
    return std::nullopt;
  }
}

const char* EventMessageText(std::uint32_t id) {
  switch (id) {
  case 3:
    return "An error occurred from which Zolm cannot recover. Error was: %1 \r\n";
  case 4:
    return "A non-fatal error occurred. Error was: %1 \r\n";
  default:
    return nullptr;
  }
}

} // namespace resources
