#pragma once

#include <cstdint>
#include <x86intrin.h>

namespace synth {

/// Reads the processor's time-stamp counter. [any thread]
inline uint64_t ReadCycles() { return __rdtsc(); }

/// A smoothed load figure: sum += (count * 16 - sum) / 16 per block, reported as sum / 16.
class AverageLoad {
 public:
  /// Folds one block's count (processor cycles / 128) into the figure. [audio thread]
  void Add(int32_t count) { m_sum += (count * 16 - m_sum) >> 4; }
  /// The smoothed figure. [any thread]
  int32_t Value() const { return m_sum >> 4; }
  /// Back to 0. [audio thread]
  void Clear() { m_sum = 0; }

 private:
  int32_t m_sum = 0;
};

}  // namespace synth
