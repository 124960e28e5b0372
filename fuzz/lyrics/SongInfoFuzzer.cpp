// Arbitrary title and credit bytes through the song information page's cleaning, subtitle
// split and title and credit breaks, in both code pages and at a page width from the input.
// Input: the first byte picks the code page (bit 0) and the width (the rest), then the text.
#include "plugins/lyrics/SongInfoText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int codePage = (data[0] & 1) ? 932 : 1252;
  const int width = (data[0] >> 1) * 4;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Bytes of 0x80 and above are wider, so breaks by width land inside the text too.
  const lyrics::TextWidthFunction measure = [](std::string_view bytes) {
    int total = 0;
    for (unsigned char byte : bytes) total += byte >= 0x80 ? 9 : 6;
    return total;
  };
  const std::string cleaned = lyrics::CleanInfoText(text, codePage);
  if (cleaned.size() > text.size() * 4) std::abort();  // only a tab grows, to four spaces
  for (const auto& lines : {lyrics::BreakTitle(cleaned, width, codePage, measure),
                            lyrics::BreakCredit(cleaned, width, codePage, measure)}) {
    std::size_t total = 0;
    for (const std::string& line : lines) total += line.size();
    // Titles may lose nothing but are split into title and subtitle; the bytes add up.
    if (total != cleaned.size() || lines.empty()) std::abort();
  }
  return 0;
}
