#pragma once

#include <cstdint>
#include <vector>

#include "chordrules/CanonetEntry.h"

namespace chordrules {

/// One call of the entry with its eight arrays; defaults are no neighbours, no previous chord,
/// start 0/1, length 1/1 and 4/4.
struct CanonetCall {
  std::vector<int32_t> current = {1};
  std::vector<int32_t> previous = {1};
  std::vector<int32_t> next = {1};
  std::vector<int32_t> tones = {1};
  std::vector<int32_t> start = {3, 0, 1};
  std::vector<int32_t> length = {3, 1, 1};
  std::vector<int32_t> meter = {3, 4, 4};

  /// Appends a box (pitch, numerator, denominator, position) to the current list.
  void AddBox(int32_t pitch, int32_t numerator, int32_t denominator, int32_t position = 0)
  {
    current.insert(current.end(),
                   {static_cast<int32_t>(current.size() / 5 + 1), pitch, numerator, denominator,
                    position});
    current[0] = static_cast<int32_t>(current.size());
  }

  /// Runs the entry; returns the integers it wrote (result[0] of them).
  std::vector<int32_t> Run() const
  {
    std::vector<int32_t> result(100, -1);
    CanonetEntry(current.data(), previous.data(), next.data(), tones.data(), start.data(),
                 length.data(), meter.data(), result.data());
    const int32_t count = result[0] >= 0 && result[0] <= 100 ? result[0] : 100;
    return std::vector<int32_t>(result.begin(), result.begin() + count);
  }
};

}  // namespace chordrules
