// Feeds arbitrary bytes to the store file reader. A text that reads must write back to a text
// that reads to the same text again (the writer's output is stable).
#include "platform/registry/RegText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  registry::KeyNode tree;
  registry::RegTextError error;
  if (!registry::ParseRegText(text, "HKEY_LOCAL_MACHINE", &tree, &error)) {
    return 0;
  }
  std::string written = registry::WriteRegText(tree, "HKEY_LOCAL_MACHINE");
  registry::KeyNode again;
  if (!registry::ParseRegText(written, "HKEY_LOCAL_MACHINE", &again, &error) ||
      registry::WriteRegText(again, "HKEY_LOCAL_MACHINE") != written) {
    std::abort();
  }
  return 0;
}
