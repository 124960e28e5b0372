#pragma once
// A decimal number read from its last character towards its first, as the value displays read
// typed text: each digit adds digit x place, the place growing ten times per digit. The value
// saturates at the largest int instead of overflowing. [any thread]

#include <algorithm>
#include <climits>
#include <cstdint>

namespace transport::internal {

class DigitsFromRight {
 public:
  /// Adds the next digit (0 .. 9) to the left of those read.
  void Add(int digit) {
    if (digit != 0) m_value = std::min<std::int64_t>(kLimit, m_value + digit * m_place);
    m_place = std::min<std::int64_t>(kLimit, m_place * 10);
    m_digits = true;
  }
  bool HasDigits() const { return m_digits; }
  /// The value, 0 .. INT_MAX.
  int Value() const { return static_cast<int>(m_value); }

 private:
  static constexpr std::int64_t kLimit = INT_MAX;
  std::int64_t m_value = 0;
  std::int64_t m_place = 1;
  bool m_digits = false;
};

} // namespace transport::internal
