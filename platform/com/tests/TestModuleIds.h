#pragma once
// The class and interface of the test module (zolm_com_testmodule.so).

#include "platform/com/Unknown.h"

namespace comtest {

inline constexpr CLSID kClsidModuleObject =
    com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D01}");
inline constexpr const char* kModuleProgId = "ZolmTest.ModuleObject.1";
inline constexpr const char* kModuleIndependentProgId = "ZolmTest.ModuleObject";

struct IModuleObject : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D02}");
  /// Always 42.
  virtual LONG Answer() = 0;
  /// CoCreateInstance called from inside the module.
  virtual HRESULT CreateFromModule(REFCLSID clsid, REFIID iid, void** object) = 0;
};

} // namespace comtest
