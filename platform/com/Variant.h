#pragma once
// VARIANT: a tagged value of one of the types in VarTypes.h, 16 bytes (vt, three reserved
// words, 8 bytes of value). A VARIANT owns its string, array or object reference; VariantClear
// frees it. Supported types: VT_EMPTY, VT_NULL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4,
// VT_INT, VT_UINT, VT_I8, VT_UI8, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_UNKNOWN, VT_DISPATCH, VT_ARRAY with a fixed-size, VT_BSTR or VT_VARIANT base type, and
// VT_BYREF alone: an untyped pointer in `byref` that the VARIANT neither owns nor frees (how a
// caller hands an object of its own by address). VT_BYREF with a base type and other types
// are rejected with DISP_E_BADVARTYPE. A VT_DISPATCH value is an object that
// answers IID_IDispatch; it is held through punkVal like a VT_UNKNOWN value (an IDispatch is
// an IUnknown), since nothing here calls its dispatch methods.

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/VarTypes.h"

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  WORD wReserved1 = 0;
  WORD wReserved2 = 0;
  WORD wReserved3 = 0;
  union {
    LONGLONG llVal = 0;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    CHAR cVal;
    BYTE bVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    SAFEARRAY* parray;
    void* byref;
  };
};
/// The scripting interface a VT_DISPATCH value answers.
inline constexpr IID IID_IDispatch = com::GuidLiteral("{00020400-0000-0000-C000-000000000046}");

static_assert(sizeof(VARIANT) == 16, "VARIANT keeps its 16-byte record layout");
using VARIANTARG = VARIANT;

/// Flags of VariantChangeType.
enum : USHORT {
  VARIANT_NOVALUEPROP = 0x01,
  VARIANT_ALPHABOOL = 0x02, ///< VT_BOOL to text gives "True"/"False" instead of "-1"/"0"
};

/// Makes `v` VT_EMPTY without freeing anything (for fresh memory). [any thread]
void VariantInit(VARIANT* v);

/// Frees what `v` owns and makes it VT_EMPTY. E_INVALIDARG for nullptr; DISP_E_BADVARTYPE
/// for a type outside the subset (nothing is freed, `v` stays as it was);
/// DISP_E_ARRAYISLOCKED for an array with open data access. [any thread]
HRESULT VariantClear(VARIANT* v);

/// Makes `dest` a deep copy of `source` (strings and arrays copied, objects AddRef'ed) after
/// freeing what `dest` held. On failure (E_INVALIDARG, DISP_E_BADVARTYPE, E_OUTOFMEMORY)
/// `dest` is unchanged. Copying a VARIANT onto itself does nothing. [any thread]
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);

/// Converts `source` to type `vt` into `dest` (which may be `source`); see docs/design/com.md
/// for the conversions and the text forms. DISP_E_TYPEMISMATCH when there is no conversion
/// (VT_NULL to anything, objects and errors to other types, unparsable text),
/// DISP_E_OVERFLOW when the value does not fit, DISP_E_BADVARTYPE for a type outside the
/// subset or a VT_BYREF pointer. On failure `dest` is unchanged. [any thread]
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt);
