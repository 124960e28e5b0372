/*
 * Wraps the registry reads so that callers get a plain value, never an empty optional.
 */
#include "plugins/lyrics/RegistryValues.h"

#include "platform/registry/Registry.h"

namespace lyrics {

namespace {

constexpr std::size_t kBufferBytes = 260;

} // namespace

std::string ReadRegString(HKEY root, std::string_view path, std::string_view name) {
  std::optional<std::string> text = registry::ReadString(root, path, name);
  // The terminating zero takes one byte: 259 characters pass, 260 give "".
  if (!text || text->size() + 1 > kBufferBytes) return {};
  return *text;
}

DWORD ReadRegDword(HKEY root, std::string_view path, std::string_view name, DWORD fallback) {
  return registry::ReadDword(root, path, name).value_or(fallback);
}

} // namespace lyrics
