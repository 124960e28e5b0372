// Feeds arbitrary bytes to the zws chunk probe and the Standard MIDI File probe.

#include "song/files/FileProbe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  songfiles::SongFileInfo info;
  songfiles::ReadZwsInfo({data, size}, info);
  songfiles::ReadSmfInfo({data, size}, info);
  return 0;
}
