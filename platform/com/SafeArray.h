#pragma once
// SAFEARRAY: a one-dimensional array of a fixed-size type (see com::FixedSizeOf), of BSTR or of
// VARIANT, with its bounds and element size; the form in which a VARIANT carries VT_ARRAY
// values. Arrays of more than one dimension are not supported here. An array is task memory;
// its BSTR and VARIANT elements are owned by it (destroying it frees them, copying copies them
// deeply).

#include "platform/com/Bstr.h"
#include "platform/com/VarTypes.h"

struct SAFEARRAYBOUND {
  ULONG cElements = 0;
  LONG lLbound = 0;
};

struct SAFEARRAY {
  USHORT cDims = 0;
  USHORT fFeatures = 0; ///< FADF_* bits
  ULONG cbElements = 0; ///< bytes of one element
  ULONG cLocks = 0;     ///< SafeArrayAccessData calls not yet undone
  void* pvData = nullptr;
  SAFEARRAYBOUND rgsabound[1];
};

enum FADF : USHORT { FADF_HAVEVARTYPE = 0x0080, FADF_BSTR = 0x0100, FADF_VARIANT = 0x0800 };

/// A zeroed array of `cDims` dimensions (only 1 is supported) with the given bounds; nullptr
/// for another dimension count, an element type without support, a null `bounds`, too many
/// elements or no memory. [any thread]
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds);

/// A zeroed one-dimensional array of `count` elements from index `lowerBound`. [any thread]
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);

/// Frees the array and its strings. E_INVALIDARG for nullptr, DISP_E_ARRAYISLOCKED while
/// data access is open. [any thread]
HRESULT SafeArrayDestroy(SAFEARRAY* array);

/// A deep copy (strings copied) in *copy; E_INVALIDARG for a null array, E_OUTOFMEMORY.
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

/// The number of dimensions (1), 0 for nullptr.
UINT SafeArrayGetDim(const SAFEARRAY* array);
/// Bytes of one element, 0 for nullptr.
UINT SafeArrayGetElemsize(const SAFEARRAY* array);
/// Element type of the array. E_INVALIDARG for nullptr arguments.
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
/// Lower and upper bound (inclusive) of dimension `dim` (from 1); DISP_E_BADINDEX for another
/// dimension, E_INVALIDARG for nullptr arguments. An empty array's upper bound is lower − 1.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound);

/// Pointer to the elements, which stay in place until SafeArrayUnaccessData; counted.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
/// Ends one SafeArrayAccessData; E_UNEXPECTED when none is open.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

/// Stores the element at `indices[0]`: `value` points to the value, except for a BSTR array,
/// where `value` is the BSTR itself (copied; the old string is freed). A VARIANT element is a
/// deep copy of *value (VariantCopy); DISP_E_BADVARTYPE for a type outside the subset. DISP_E_BADINDEX out of
/// bounds, DISP_E_ARRAYISLOCKED while data access is open, E_OUTOFMEMORY.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);
/// Copies the element at `indices[0]` to where `value` points (a BSTR as a new copy the caller
/// frees; a VARIANT as a deep copy into the VARIANT `value` points to, which is treated as
/// uninitialised and which the caller clears). DISP_E_BADINDEX out of bounds.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value);
