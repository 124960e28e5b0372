#pragma once
// Conversions between reference time (signed 64-bit counts of 100 ns) and sample frames,
// truncated toward zero. Products that leave the 64-bit range saturate instead of wrapping,
// so a hostile time in a song or request cannot turn into a small or negative count.
// [any thread]

#include <cstdint>
#include <limits>

namespace audiofiles {

// 128-bit intermediates: rate x time fits whatever the 64-bit time.
__extension__ typedef __int128 WideProduct;

inline constexpr std::int64_t kRefTimePerSecond = 10'000'000;

/// time x rate / 10,000,000, saturated to the int64 range.
constexpr std::int64_t TimeToFrames(std::int64_t time100ns, std::uint32_t rate) {
  const WideProduct frames = static_cast<WideProduct>(time100ns) * rate / kRefTimePerSecond;
  if (frames > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (frames < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(frames);
}

/// frames x 10,000,000 / rate, saturated; 0 for a rate of 0.
constexpr std::int64_t FramesToTime(std::int64_t frames, std::uint32_t rate) {
  if (rate == 0) return 0;
  const WideProduct t = static_cast<WideProduct>(frames) * kRefTimePerSecond / rate;
  if (t > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (t < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

/// a + b, saturated.
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

} // namespace audiofiles
