#pragma once
// The value types that a VARIANT and a SAFEARRAY hold, and their element sizes.

#include "platform/com/HResult.h"

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using SCODE = LONG;
/// Days since 1899-12-30 00:00; the fraction is the time of day (for days before the epoch,
/// the integer part counts back and the fraction still counts forward within the day).
using DATE = double;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

/// Currency: a 64-bit integer in units of 1/10000.
struct CY {
  LONGLONG int64;
};

/// The types used here. VT_ARRAY combines with a base type (VT_ARRAY | VT_UI1).
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

namespace com {

/// Bytes of one value of a fixed-size type (1, 2, 4 or 8); 0 for every other type (VT_EMPTY,
/// VT_NULL, VT_BSTR, VT_UNKNOWN, VT_DISPATCH, arrays, unknown types).
constexpr ULONG FixedSizeOf(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_R8: case VT_CY: case VT_DATE: case VT_I8: case VT_UI8: return 8;
    default: return 0;
  }
}

/// Whether `vt` is an object reference: VT_UNKNOWN or VT_DISPATCH.
constexpr bool IsObjectVarType(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

/// Whether `vt` belongs to the VARIANT subset: the fixed-size types, VT_EMPTY, VT_NULL,
/// VT_BSTR, VT_UNKNOWN, VT_DISPATCH, VT_ARRAY over a fixed-size type, VT_BSTR or
/// VT_VARIANT, and the untyped pointer VT_BYREF (no base type).
constexpr bool IsSupportedVarType(VARTYPE vt) {
  if (vt == VT_BYREF) return true;
  if (vt & VT_ARRAY) {
    const auto base = static_cast<VARTYPE>(vt & ~VT_ARRAY);
    return base == VT_BSTR || base == VT_VARIANT || FixedSizeOf(base) != 0;
  }
  return vt == VT_EMPTY || vt == VT_NULL || vt == VT_BSTR || IsObjectVarType(vt) ||
         FixedSizeOf(vt) != 0;
}

} // namespace com
