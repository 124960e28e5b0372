// Arbitrary bytes as one tone map entry stream: a bad entry is refused with an archive error.
#include "engine/midi/CToneMapEntry.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CArchiveException.h"
#include "platform/archive/MemoryBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  archive::MemorySource source({data, size});
  CArchive ar(source);
  hostmidi::CToneMapEntry entry;
  try {
    entry.Serialize(ar);
  } catch (const CArchiveException&) {
  }
  return 0;
}
