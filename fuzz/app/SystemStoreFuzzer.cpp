// The system store's reader over arbitrary bytes: a compound file whose lists hold any
// streams. It must load what it can and never crash or read past a stream.
#include "app/store/CSystemStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::CSystemStore store;
  store.LoadFromBytes({data, size}, true);
  std::string text;
  for (const auto& group : store.Shortcuts())
    for (const app::CShortcut& entry : group->Entries()) app::FormatShortcutKeyName(entry.flags, entry.key, text);
  return 0;
}
