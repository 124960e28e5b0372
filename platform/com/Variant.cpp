/*
 * Implements the ownership rules of VARIANT, whose plain assignment copies only the 16 bytes.
 * VariantCopy first builds an independent value and then uses VariantClear to empty the
 * destination before storing it.
 */
#include "platform/com/Variant.h"

void VariantInit(VARIANT* v) {
  if (v) *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!com::IsSupportedVarType(v->vt)) return DISP_E_BADVARTYPE;
  if (v->vt & VT_ARRAY) {
    if (v->parray) {
      const HRESULT hr = SafeArrayDestroy(v->parray);
      if (FAILED(hr)) return hr;
    }
  } else if (v->vt == VT_BSTR) {
    SysFreeString(v->bstrVal);
  } else if (com::IsObjectVarType(v->vt)) {
    if (v->punkVal) v->punkVal->Release();
  }
  *v = VARIANT{};
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  if (!com::IsSupportedVarType(source->vt)) return DISP_E_BADVARTYPE;
  // Scalars and a VT_BYREF pointer are complete after this; the branches below replace or add a
  // reference to whatever is owned.
  VARIANT copy = *source;
  if (source->vt & VT_ARRAY) {
    if (source->parray) {
      const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    }
  } else if (source->vt == VT_BSTR) {
    if (source->bstrVal) {
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
  } else if (com::IsObjectVarType(source->vt)) {
    if (source->punkVal) source->punkVal->AddRef();
  }
  // Clearing comes last, so a failed duplication leaves `dest` intact. If a locked array blocks
  // the clearing, the new copy is freed instead.
  const HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}
