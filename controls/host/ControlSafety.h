#pragma once
// The safety options of the page controls, each safe for every caller and all data: what they
// report, and the options a host's change leaves enabled.

#include "platform/com/ObjectSafety.h"

namespace pagehost {

/// Safe for scripting and for initialisation from page data.
inline constexpr DWORD kSafeForAll = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

/// GetInterfaceSafetyOptions of a control whose enabled options are `current`: both out values
/// are written. E_POINTER for a null one.
inline HRESULT ReportSafetyOptions(DWORD current, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  *supported = kSafeForAll;
  *enabled = current;
  return S_OK;
}

/// The options `current` becomes when a host enables those of `mask` that `enabled` sets;
/// options beyond kSafeForAll are dropped.
inline DWORD ChangedSafetyOptions(DWORD current, DWORD mask, DWORD enabled) {
  return (current & ~mask) | (enabled & mask & kSafeForAll);
}

} // namespace pagehost
