// Arbitrary bytes as a catalogue update list, each named file tested as an update file name
// against a fixed last update.
#include "content/pages/download/CatalogUpdates.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto names = pages::ReadCatalogUpdateList(bytes))
    for (const std::string& name : *names)
      if (const auto stamp = pages::CatalogUpdateStamp(name)) pages::IsNewCatalogUpdate(*stamp, "2004-5-12-3");
  // The bytes as a file name and as a stored stamp too.
  if (const auto stamp = pages::CatalogUpdateStamp(bytes)) pages::IsNewCatalogUpdate(*stamp, bytes);
  return 0;
}
