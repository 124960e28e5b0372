#pragma once
// IObjectSafety: how a page's host asks a control whether it is safe for scripting and for
// initialisation from page data, and tells it which of those safeties it relies on.

#include "platform/com/Unknown.h"

/// The option bits of IObjectSafety.
inline constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;  ///< safe for scripting
inline constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;    ///< safe for initialisation

struct IObjectSafety : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");

  /// Writes the options the object supports and those enabled for interface `iid`.
  virtual HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) = 0;
  /// Enables the options of `mask` that `enabled` sets, for interface `iid`.
  virtual HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) = 0;

 protected:
  ~IObjectSafety() = default;
};

inline constexpr IID IID_IObjectSafety = IObjectSafety::kIid;
