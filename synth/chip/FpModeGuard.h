#pragma once

#include <cstdint>

namespace synth {

/// Sets the floating-point mode of one chip block (round toward zero, single precision for the
/// x87 unit, flush-to-zero for the vector unit) and restores the caller's mode when it goes out
/// of scope. [audio thread]
class FpModeGuard {
 public:
  FpModeGuard();
  ~FpModeGuard();
  FpModeGuard(const FpModeGuard&) = delete;
  FpModeGuard& operator=(const FpModeGuard&) = delete;

 private:
  uint32_t m_mxcsr = 0;
  uint16_t m_x87 = 0;
};

}  // namespace synth
