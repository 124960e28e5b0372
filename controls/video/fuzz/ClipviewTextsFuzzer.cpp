// Arbitrary texts as the start time and the background colour a page hands the video control:
// each scans to a value, and a colour formats back into seven characters that scan to itself.
#include "controls/video/ClipviewTexts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  video::ParseStartTime(text);
  const video::Rgb colour = video::ParseBackground(text);
  const std::string formatted = video::FormatBackground(colour);
  if (formatted.size() != 7 || !(video::ParseBackground(formatted) == colour)) std::abort();
  return 0;
}
