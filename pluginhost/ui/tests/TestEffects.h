#pragma once
// Audio effects for the effect host's tests, registered in-process while a TestEffectClasses
// lives: an in-place effect that takes 16-bit samples only and halves them (and names one page
// through ISpecifyPropertyPages), and a streaming effect that takes 16-bit samples in buffers
// of at least 4096 bytes and gives them back unchanged as far as the output buffer has room,
// its output marked incomplete while it still holds input. Both count their calls.

#include "platform/com/Guid.h"

#include <vector>

namespace effecttest {

inline constexpr CLSID kHalvingEffect = com::GuidLiteral("{6B0F2E31-1C4A-4D8B-9E27-5A3C0D9B7E11}");
inline constexpr CLSID kStreamingEffect =
    com::GuidLiteral("{6B0F2E31-1C4A-4D8B-9E27-5A3C0D9B7E12}");

struct EffectCalls {
  int processInput = 0;
  int processOutput = 0;
  int discontinuities = 0;
  int inPlace = 0;
  DWORD lastInPlaceFlags = 0;
};
/// The calls of the effects made since the last reset.
EffectCalls& Calls();

class TestEffectClasses {
 public:
  /// Registers both classes; the halving effect names `page` as its one page.
  explicit TestEffectClasses(const CLSID& page);
  ~TestEffectClasses();

 private:
  std::vector<DWORD> m_cookies;
};

} // namespace effecttest
