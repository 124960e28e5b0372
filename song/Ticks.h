#pragma once
// Arithmetic on song ticks, which are 32-bit.

#include <algorithm>
#include <cstdint>

namespace song {

/// Ticks a + b, held inside the 32-bit tick range: a broken file or a far drop can put an event
/// past the last tick.
inline std::int32_t AddTicks(std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

} // namespace song
