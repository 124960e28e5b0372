#include "synth/chip/FpModeGuard.h"

#include <xmmintrin.h>

namespace synth {

namespace {
// MXCSR: rounding bits 13-14 (11 = toward zero), flush-to-zero bit 15.
constexpr uint32_t kMxcsrRoundMask = 0x6000;
constexpr uint32_t kMxcsrTowardZero = 0x6000;
constexpr uint32_t kMxcsrFlushToZero = 0x8000;
// x87 control word: precision bits 8-9 (00 single), rounding bits 10-11 (11 toward zero).
constexpr uint16_t kX87PrecisionMask = 0x0300;
constexpr uint16_t kX87RoundMask = 0x0C00;
constexpr uint16_t kX87TowardZero = 0x0C00;
}  // namespace

FpModeGuard::FpModeGuard() {
  __asm__ __volatile__("fnstcw %0" : "=m"(m_x87));
  const auto x87 = static_cast<uint16_t>((m_x87 & ~(kX87PrecisionMask | kX87RoundMask)) |
                                         kX87TowardZero);
  __asm__ __volatile__("fldcw %0" : : "m"(x87));
  m_mxcsr = _mm_getcsr();
  _mm_setcsr((m_mxcsr & ~kMxcsrRoundMask) | kMxcsrTowardZero | kMxcsrFlushToZero);
}

FpModeGuard::~FpModeGuard() {
  _mm_setcsr(m_mxcsr);
  __asm__ __volatile__("fldcw %0" : : "m"(m_x87));
}

}  // namespace synth
