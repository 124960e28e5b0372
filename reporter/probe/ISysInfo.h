#pragma once
// The system information interface: the machine, a folder tree's files, a registry key tree's
// values and the calling process's modules as text, each in the caller's format of letter
// codes. A null `pVal` gives E_FAIL; a null or empty format takes the method's default.
// [any thread; each call stands alone]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct ISysInfo : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{28C609BB-FCEF-4D5A-A26E-47DABCC1BC8D}");

  /// Letters C O R D P; default "%C\n%O\n%R\n%D\n%P\n".
  virtual HRESULT GetSystemInformation(BSTR format, BSTR* pVal) = 0;
  /// Letters n N V C W A S R per file; `search` default "*.dll,*.exe", `folder` default the
  /// current folder; default format "%n - %V\n".
  virtual HRESULT GetFileInformation(BSTR search, BSTR folder, long recursive, BSTR format, BSTR* pVal) = 0;
  /// Letters K n N T V R per value; an empty key gives E_FAIL with `pVal` untouched; default
  /// format "%K\\%n = \"%V\" (%T)\n".
  virtual HRESULT GetRegistryInformation(BSTR key, long recursive, BSTR format, BSTR* pVal) = 0;
  /// Letters n N V per module; default "%N - %V\n".
  virtual HRESULT GetProcessInfo(BSTR format, BSTR* pVal) = 0;

 protected:
  ~ISysInfo() = default;
};

namespace probe {
/// The class of the system information object.
inline constexpr CLSID kClsidSysInfo = com::GuidLiteral("{19831109-F53B-409B-9713-2EF025D00F9F}");
inline constexpr char kSysInfoProgId[] = "zolmprobe.SysInfo";
} // namespace probe
