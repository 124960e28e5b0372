#pragma once
// Transposing a note number by a shift and folding it back into 0..127 with its pitch class
// kept: below 0 it lands in 0..11, above 127 in 116..127.

#include <cstdint>

namespace pluginhost {

/// `note` + `shift`, folded into 0..127 keeping the pitch class. [any thread, real-time safe]
constexpr std::int32_t TransposeNote(std::int32_t note, std::int32_t shift) {
  const std::int32_t n = note + shift;
  if (n < 0) return 11 - ((11 - n) % 12);
  if (n > 127) return ((n - 116) % 12) + 116;
  return n;
}

} // namespace pluginhost
