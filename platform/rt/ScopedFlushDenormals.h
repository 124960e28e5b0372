#pragma once
// Sets flush-to-zero and denormals-are-zero for the current thread while in scope and restores
// the caller's mode on exit, so denormal samples never slow a block down, even when a hosted
// effect or instrument changed the mode. [audio thread]
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace rt {

class ScopedFlushDenormals {
 public:
#if defined(__SSE__) || defined(__x86_64__)
  static constexpr unsigned kFtz = 0x8000;
  static constexpr unsigned kDaz = 0x0040;
  ScopedFlushDenormals() : m_saved(_mm_getcsr()) { _mm_setcsr(m_saved | kFtz | kDaz); }
  ~ScopedFlushDenormals() { _mm_setcsr(m_saved); }
#else
  ScopedFlushDenormals() = default;
#endif
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

 private:
#if defined(__SSE__) || defined(__x86_64__)
  unsigned m_saved;
#endif
};

} // namespace rt
