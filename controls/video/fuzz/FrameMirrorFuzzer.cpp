// The mirror over arbitrary frame descriptions: the first 16 bytes give width, height, bit
// count and stride, the rest is the frame; the mirror must stay inside the buffer.
#include "controls/video/FrameMirror.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  std::int32_t fields[4];
  std::memcpy(fields, data, sizeof fields);
  std::vector<std::uint8_t> frame(data + 16, data + size);
  const video::FrameDescription description{fields[0], fields[1], fields[2],
                                            static_cast<std::size_t>(static_cast<std::uint32_t>(fields[3])), frame.size()};
  video::MirrorFrame(description, frame.data());
  return 0;
}
