// VariantChangeType: conversions between the types of the VARIANT subset.
#include "platform/com/Variant.h"

#include "platform/com/WideText.h"
#include "platform/com/internal/VariantText.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

using com::internal::TextNumber;

// Currency units per whole: 12.5 is held as 125000.
constexpr LONGLONG kScale = 10000;

/// A numeric source value, exact for integers and currency.
struct Number {
  // Selects which one of `i`, `u` and `d` holds the value; the others stay 0. Separate signed and
  // unsigned fields keep the full 64-bit range of both without passing through double.
  enum class Kind { Signed, Unsigned, Real, Currency } kind = Kind::Signed;
  LONGLONG i = 0;  ///< Signed and Currency (scaled by 10^4)
  ULONGLONG u = 0; ///< Unsigned
  double d = 0;    ///< Real
  // Set only for a VT_BOOL source, whose true is stored as Signed -1. ToInteger needs it to tell
  // true from an ordinary -1 when the target is unsigned.
  bool fromBool = false;

  bool IsZero() const {
    switch (kind) {
      case Kind::Signed: case Kind::Currency: return i == 0;
      case Kind::Unsigned: return u == 0;
      case Kind::Real: return d == 0;
    }
    return true;
  }
  // Integers beyond 2^53 may be rounded here, so integer and currency targets read the exact
  // fields instead.
  double AsReal() const {
    switch (kind) {
      case Kind::Signed: return static_cast<double>(i);
      case Kind::Unsigned: return static_cast<double>(u);
      case Kind::Real: return d;
      case Kind::Currency: return static_cast<double>(i) / kScale;
    }
    return 0;
  }
};

Number Signed(LONGLONG v) { return {Number::Kind::Signed, v, 0, 0, false}; }
Number Unsigned(ULONGLONG v) { return {Number::Kind::Unsigned, 0, v, 0, false}; }
Number Real(double v) { return {Number::Kind::Real, 0, 0, v, false}; }

std::string Narrow(BSTR text) {
  // A null BSTR reads as empty text. The length comes from the BSTR itself, so embedded zero
  // characters do not cut the text short.
  return com::ToUtf8(std::wstring_view(text ? text : L"", SysStringLen(text)));
}

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

/// Reads text as the number that the target type `vt` needs.
HRESULT ParseText(BSTR bstr, VARTYPE vt, Number& n) {
  std::string text = Narrow(bstr);
  // A view into `text`, which must therefore outlive the parsing below. Only spaces are stripped,
  // not tabs or line breaks.
  std::string_view trimmed = text;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // Forms specific to the target are tried first, and text that matches none of them falls through
  // to ParseNumber. The words "true" and "false" are thus recognized only for a VT_BOOL target.
  if (vt == VT_BOOL) {
    if (EqualsNoCase(trimmed, "true")) return n = Signed(-1), S_OK;
    if (EqualsNoCase(trimmed, "false")) return n = Signed(0), S_OK;
  }
  if (vt == VT_DATE) {
    if (auto date = com::internal::ParseDate(trimmed)) return n = Real(*date), S_OK;
  }
  if (vt == VT_CY) {
    bool overflow = false;
    if (auto cy = com::internal::ParseCurrency(trimmed, overflow)) {
      n = {Number::Kind::Currency, cy->int64, 0, 0, false};
      return S_OK;
    }
    // Returns before the general number parser can take the same text, so an amount too large for
    // currency is reported as overflow.
    if (overflow) return DISP_E_OVERFLOW;
  }
  const std::optional<TextNumber> parsed = com::internal::ParseNumber(trimmed);
  if (!parsed) return DISP_E_TYPEMISMATCH;
  if (parsed->kind == TextNumber::Kind::Real && !std::isfinite(parsed->real))
    return DISP_E_OVERFLOW;
  switch (parsed->kind) {
    case TextNumber::Kind::Signed: n = Signed(parsed->signedValue); break;
    case TextNumber::Kind::Unsigned: n = Unsigned(parsed->unsignedValue); break;
    case TextNumber::Kind::Real: n = Real(parsed->real); break;
  }
  return S_OK;
}

// `target` matters only for VT_BSTR, where it decides which text forms are accepted; the other
// types map to a Number the same way for every target.
HRESULT ToNumber(const VARIANT& v, VARTYPE target, Number& n) {
  switch (v.vt) {
    case VT_EMPTY: n = Signed(0); return S_OK;
    // The cast fixes the sign: byte 0xFF becomes -1 even where plain char is unsigned.
    case VT_I1: n = Signed(static_cast<signed char>(v.cVal)); return S_OK;
    case VT_UI1: n = Unsigned(v.bVal); return S_OK;
    case VT_I2: n = Signed(v.iVal); return S_OK;
    case VT_UI2: n = Unsigned(v.uiVal); return S_OK;
    case VT_I4: n = Signed(v.lVal); return S_OK;
    case VT_UI4: n = Unsigned(v.ulVal); return S_OK;
    case VT_INT: n = Signed(v.intVal); return S_OK;
    case VT_UINT: n = Unsigned(v.uintVal); return S_OK;
    case VT_I8: n = Signed(v.llVal); return S_OK;
    case VT_UI8: n = Unsigned(v.ullVal); return S_OK;
    case VT_R4: n = Real(v.fltVal); return S_OK;
    case VT_R8: n = Real(v.dblVal); return S_OK;
    case VT_DATE: n = Real(v.date); return S_OK;
    case VT_CY: n = {Number::Kind::Currency, v.cyVal.int64, 0, 0, false}; return S_OK;
    case VT_BOOL:
      n = Signed(v.boolVal ? -1 : 0);
      n.fromBool = true;
      return S_OK;
    case VT_BSTR: return ParseText(v.bstrVal, target, n);
    default: return DISP_E_TYPEMISMATCH;
  }
}

/// Currency scaled down to a whole number, half to even.
LONGLONG RoundCurrency(LONGLONG scaled) {
  // Division truncates toward zero and the remainder takes the sign of `scaled`, hence one
  // adjustment for each direction. 25000 gives q 2 and r 5000, and even 2 stays; 35000 gives q 3
  // and becomes 4; -35000 gives q -3 and becomes -4.
  LONGLONG q = scaled / kScale;
  const LONGLONG r = scaled % kScale;
  const LONGLONG half = kScale / 2;
  if (r > half || (r == half && (q & 1))) ++q;
  if (r < -half || (r == -half && (q & 1))) --q;
  return q;
}

// Converts to an integer type with a range check on the rounded value, so a fraction never fails
// by itself: currency 2.5 becomes 2. `out` is written only on success.
template <class T>
HRESULT ToInteger(const Number& n, T& out) {
  using Limits = std::numeric_limits<T>;
  switch (n.kind) {
    case Number::Kind::Signed:
      // True becomes all bits set in an unsigned target, for example 255 in VT_UI1, where the -1
      // would otherwise fail the range check.
      if (n.fromBool && !Limits::is_signed) return out = n.i ? Limits::max() : 0, S_OK;
      // std::in_range compares by mathematical value, so a negative number is not mistaken for a
      // large unsigned one.
      if (!std::in_range<T>(n.i)) return DISP_E_OVERFLOW;
      return out = static_cast<T>(n.i), S_OK;
    case Number::Kind::Unsigned:
      if (!std::in_range<T>(n.u)) return DISP_E_OVERFLOW;
      return out = static_cast<T>(n.u), S_OK;
    case Number::Kind::Currency: {
      const LONGLONG whole = RoundCurrency(n.i);
      if (!std::in_range<T>(whole)) return DISP_E_OVERFLOW;
      return out = static_cast<T>(whole), S_OK;
    }
    case Number::Kind::Real: {
      const double r = std::nearbyint(n.d); // half to even in the default rounding mode
      // The upper bound is 2^digits, exclusive, because the maximum of a 64-bit type has no exact
      // double. For VT_I1 the bound is 128: 127.4 rounds to 127 and fits, 127.5 rounds to 128 and
      // overflows. The negated form also rejects NaN, whose comparisons are false.
      if (!(r >= static_cast<double>(Limits::min()) && r < std::ldexp(1.0, Limits::digits)))
        return DISP_E_OVERFLOW;
      return out = static_cast<T>(r), S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ToCurrency(const Number& n, CY& out) {
  switch (n.kind) {
    case Number::Kind::Currency: out.int64 = n.i; return S_OK;
    case Number::Kind::Signed:
      if (__builtin_mul_overflow(n.i, kScale, &out.int64)) return DISP_E_OVERFLOW;
      return S_OK;
    case Number::Kind::Unsigned:
      // Checked by division before multiplying, so the product below cannot overflow. The largest
      // whole amount accepted is 922337203685477.
      if (n.u > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max() / kScale))
        return DISP_E_OVERFLOW;
      out.int64 = static_cast<LONGLONG>(n.u) * kScale;
      return S_OK;
    case Number::Kind::Real: {
      // Scales first, then rounds, which keeps four decimals: 1.23456 becomes 12346 units.
      const double r = std::nearbyint(n.d * kScale);
      // Both bounds are exact doubles, and NaN fails them too; casting a value outside them would
      // be undefined.
      if (!(r >= -0x1p63 && r < 0x1p63)) return DISP_E_OVERFLOW;
      out.int64 = static_cast<LONGLONG>(r);
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT FromNumber(const Number& n, VARTYPE vt, VARIANT& out) {
  // The tag is set before the conversion is known to succeed, so after a failure `out` must be
  // discarded. It holds only scalars here, so nothing needs freeing.
  out = VARIANT{};
  out.vt = vt;
  switch (vt) {
    case VT_I1: {
      signed char c = 0;
      const HRESULT hr = ToInteger(n, c);
      out.cVal = static_cast<CHAR>(c);
      return hr;
    }
    case VT_UI1: return ToInteger(n, out.bVal);
    case VT_I2: return ToInteger(n, out.iVal);
    case VT_UI2: return ToInteger(n, out.uiVal);
    case VT_I4: return ToInteger(n, out.lVal);
    case VT_UI4: return ToInteger(n, out.ulVal);
    case VT_INT: return ToInteger(n, out.intVal);
    case VT_UINT: return ToInteger(n, out.uintVal);
    case VT_I8: return ToInteger(n, out.llVal);
    case VT_UI8: return ToInteger(n, out.ullVal);
    case VT_R4: {
      const double d = n.AsReal();
      // Only finite values can overflow; infinities and NaN carry over to float.
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(d);
      return S_OK;
    }
    case VT_R8: out.dblVal = n.AsReal(); return S_OK;
    case VT_DATE: out.date = n.AsReal(); return S_OK;
    case VT_CY: return ToCurrency(n, out.cyVal);
    // Tests the unrounded value, so 0.4 is true here although it becomes 0 as an integer. NaN also
    // counts as true.
    case VT_BOOL: out.boolVal = n.IsZero() ? VARIANT_FALSE : VARIANT_TRUE; return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

/// The text form of a value (VT_BSTR target).
HRESULT ToText(const VARIANT& v, USHORT flags, std::string& text) {
  // Formats from the original field rather than through Number, because the digits depend on the
  // source type: 7 for a float, 15 for a double.
  switch (v.vt) {
    case VT_EMPTY: text.clear(); return S_OK;
    case VT_I1: text = std::to_string(static_cast<signed char>(v.cVal)); return S_OK;
    case VT_UI1: text = std::to_string(v.bVal); return S_OK;
    case VT_I2: text = std::to_string(v.iVal); return S_OK;
    case VT_UI2: text = std::to_string(v.uiVal); return S_OK;
    case VT_I4: text = std::to_string(v.lVal); return S_OK;
    case VT_UI4: text = std::to_string(v.ulVal); return S_OK;
    case VT_INT: text = std::to_string(v.intVal); return S_OK;
    case VT_UINT: text = std::to_string(v.uintVal); return S_OK;
    case VT_I8: text = std::to_string(v.llVal); return S_OK;
    case VT_UI8: text = std::to_string(v.ullVal); return S_OK;
    case VT_R4:
      if (!std::isfinite(v.fltVal)) return DISP_E_OVERFLOW; // no text form reads back
      text = com::internal::FormatReal(v.fltVal, 7);
      return S_OK;
    case VT_R8:
      if (!std::isfinite(v.dblVal)) return DISP_E_OVERFLOW;
      text = com::internal::FormatReal(v.dblVal, 15);
      return S_OK;
    case VT_CY: text = com::internal::FormatCurrency(v.cyVal); return S_OK;
    case VT_BOOL:
      if (flags & VARIANT_ALPHABOOL) text = v.boolVal ? "True" : "False";
      else text = v.boolVal ? "-1" : "0";
      return S_OK;
    case VT_DATE: {
      std::optional<std::string> date = com::internal::FormatDate(v.date);
      if (!date) return DISP_E_OVERFLOW;
      text = std::move(*date);
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT Convert(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT& result) {
  // Comes before the type checks, so equal types, including arrays, objects and VT_NULL, are
  // duplicated rather than refused. VariantCopy clears its destination, so `result` must arrive as
  // a valid VARIANT.
  if (source.vt == vt) return VariantCopy(&result, &source);
  // Target types that a value can be converted into. VT_EMPTY is refused only as a target; as a
  // source it gives 0 or empty text.
  const bool plain = vt != VT_EMPTY && vt != VT_NULL && vt != VT_ERROR &&
                     !com::IsObjectVarType(vt) && (vt & VT_ARRAY) == 0;
  if (!plain || source.vt == VT_NULL || source.vt == VT_ERROR || com::IsObjectVarType(source.vt) ||
      (source.vt & VT_ARRAY) != 0)
    return DISP_E_TYPEMISMATCH;
  if (vt == VT_BSTR) {
    std::string text;
    const HRESULT hr = ToText(source, flags, text);
    if (FAILED(hr)) return hr;
    const std::wstring wide = com::FromUtf8(text);
    result = VARIANT{};
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return result.bstrVal ? S_OK : E_OUTOFMEMORY;
  }
  Number n;
  const HRESULT hr = ToNumber(source, vt, n);
  if (FAILED(hr)) return hr;
  return FromNumber(n, vt, result);
}

} // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  if (!com::IsSupportedVarType(vt) || !com::IsSupportedVarType(source->vt)) return DISP_E_BADVARTYPE;
  // A pointer has no value to convert, and nothing converts into one.
  if (vt == VT_BYREF || source->vt == VT_BYREF) return DISP_E_BADVARTYPE;
  // Building the result apart from `dest` lets `dest` be the same VARIANT as `source`: the source
  // has been read completely before VariantClear frees it. It also leaves `dest` untouched when
  // the conversion fails.
  VARIANT result;
  const HRESULT hr = Convert(*source, flags, vt, result);
  if (FAILED(hr)) return hr;
  const HRESULT cleared = VariantClear(dest);
  if (FAILED(cleared)) {
    // `dest` could not be emptied, for example because its array is locked, so the string, array
    // or reference held by the result is released here.
    VariantClear(&result);
    return cleared;
  }
  *dest = result;
  return S_OK;
}
