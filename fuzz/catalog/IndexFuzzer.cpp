// The catalogue store's index file readers over arbitrary bytes: the ID index (two string
// maps), the time index (one) and the lookup index.
#include "content/catalog/IndexFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  catalog::StringMap idToGuid;
  catalog::StringMap guidToId;
  catalog::StringMap* const idMaps[] = {&idToGuid, &guidToId};
  catalog::DecodeStringMaps(bytes, idMaps);
  catalog::StringMap idToTime;
  catalog::StringMap* const timeMaps[] = {&idToTime};
  catalog::DecodeStringMaps(bytes, timeMaps);
  catalog::LookupMap hashToFile;
  catalog::DecodeLookupMap(bytes, hashToFile);
  return 0;
}
