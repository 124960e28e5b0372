#pragma once
// Effects that stand in for installed audio effects in the tests, served in-process through
// CoRegisterClassObject: one that takes only 16-bit samples, one that needs 4096-byte
// buffers (streaming, no in-place interface), one that refuses a sample rate, and a float
// recorder. Each records what it was given.
#include "platform/com/ComObject.h"
#include "platform/dmo/MediaObject.h"

#include <vector>

namespace mixtest {

inline constexpr CLSID kClsidInt16Effect = com::GuidLiteral("{7F7B1C10-1A2B-4C3D-8E9F-000000000001}");
inline constexpr CLSID kClsidBigBufferEffect = com::GuidLiteral("{7F7B1C10-1A2B-4C3D-8E9F-000000000002}");
inline constexpr CLSID kClsidRateEffect = com::GuidLiteral("{7F7B1C10-1A2B-4C3D-8E9F-000000000003}");
inline constexpr CLSID kClsidFloatRecorder = com::GuidLiteral("{7F7B1C10-1A2B-4C3D-8E9F-000000000004}");
inline constexpr CLSID kClsidUnregistered = com::GuidLiteral("{7F7B1C10-1A2B-4C3D-8E9F-0000000000FF}");

/// What the effects of one class saw, shared by all its instances.
struct EffectLog {
  std::vector<ULONG> processSizes;  ///< bytes per in-place call (preallocated by the test)
  int refusedRate = 0;              ///< the rate effect refuses this rate
  void Clear() { processSizes.clear(); }
};

/// The log of each class.
EffectLog& LogOf(REFCLSID clsid);

/// Registers the test effect classes in-process while it lives.
class TestEffectClasses {
 public:
  TestEffectClasses();
  ~TestEffectClasses();
  TestEffectClasses(const TestEffectClasses&) = delete;
  TestEffectClasses& operator=(const TestEffectClasses&) = delete;

 private:
  std::vector<DWORD> m_cookies;
};

} // namespace mixtest
