#pragma once
// How late the process callbacks of a loaded machine wake, for the tests of what is told from
// the cycles' wake-ups.

#include <cstddef>
#include <cstdint>

namespace midi::testing {

/// How late the callback of cycle `i` wakes, in 100-ns units: one in eleven on time, one in
/// seven by 2 to 2.4 ms, the others by 10 to 120 us.
inline std::int64_t LoadedLateness(std::size_t i) {
  if (i % 11 == 0) return 0;
  if (i % 7 == 0) return 20'000 + 1'000 * static_cast<std::int64_t>(i % 5);
  return 100 + 137 * static_cast<std::int64_t>(i % 9);
}

} // namespace midi::testing
