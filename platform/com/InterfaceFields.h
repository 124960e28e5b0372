#pragma once
// Interface pointers kept as plain fields, as the player contract's clients keep the player's
// interfaces: asking an object for one, and giving one back.

#include "platform/com/Unknown.h"

namespace com {

/// Asks `object` for T and keeps the answer in `field` (unchanged on failure): the object's
/// failure, or E_NOINTERFACE for a success without a pointer.
template <class T>
HRESULT QueryInto(IUnknown* object, T*& field) {
  void* out = nullptr;
  const HRESULT hr = object->QueryInterface(T::kIid, &out);
  if (FAILED(hr)) return hr;
  if (!out) return E_NOINTERFACE;
  field = static_cast<T*>(out);
  return S_OK;
}

/// Releases `field`, when set, and clears it.
template <class T>
void ReleaseAndClear(T*& field) {
  if (field) field->Release();
  field = nullptr;
}

} // namespace com
