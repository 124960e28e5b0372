#include "content/pages/download/VersionNumber.h"

#include <algorithm>

namespace pages {

std::uint64_t VersionNumber(std::string_view text) {
  constexpr std::size_t kMaxDigits = 15;
  std::uint64_t packed = 0;
  int fields = 0;
  std::size_t at = 0;
  while (fields < 4 && at < text.size()) {
    if (text[at] < '0' || text[at] > '9') {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at - start > kMaxDigits) continue;
    std::uint64_t value = 0;
    for (std::size_t i = start; i < at; ++i) value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    packed = (packed << 16) | std::min<std::uint64_t>(value, 65535);
    ++fields;
  }
  // Missing fields count as 0; a text without any number is version 0 (a shift by the whole
  // width would be undefined).
  return fields == 0 ? 0 : packed << (16 * (4 - fields));
}

} // namespace pages
