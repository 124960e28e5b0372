#pragma once
// What the resource library's module carries: its embedded resources by name, its string
// table and the texts of its event messages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace resources {

/// What a name of the library stands for.
enum class ResourceKind : int { Binary = 1, Text = 2, Html = 3, String = 4 };

/// One embedded resource (resource type 23) and the name it is entered under.
struct NamedResource {
  const char16_t* name;
  std::uint16_t id;
  ResourceKind kind;
  const std::uint8_t* data; ///< null for an entry without a resource
  std::size_t size;
};

/// Every name of kinds 1 to 3 with its resource, in the order of entry (generated from
/// resources.txt at build time). [any thread]
std::span<const NamedResource> EmbeddedResources();

/// The bytes of the embedded resource `id`; empty when the module holds none. [any thread]
std::span<const std::uint8_t> FindResource(std::uint16_t id);

/// The string `id` of the module's string table: 100 "Assetshelf", 101 "Yes". [any thread]
std::optional<std::u16string_view> LoadModuleString(unsigned id);

/// The text of event message `id` (3 unrecoverable error, 4 non-fatal error), ending with a
/// carriage return and line feed, "%1" standing for the error; null for another id.
/// [any thread]
const char* EventMessageText(std::uint32_t id);

} // namespace resources
