/*
 * Passes transposition, high position and capo between the document and the player; the project
 * values travel in a VARIANT, and each reader writes its result only on success, so callers can
 * preset a default.
 */
#include "plugins/lyrics/ProjectValues.h"

#include "player/ProjectValueKeys.h"
#include "player/ProjectValues.h"

#include <cstring>

namespace lyrics {


HRESULT ReadTranspose(IMPParameters* parameters, int& semitones) {
  if (!parameters) return E_INVALIDARG;
  LONG value = 0;
  const HRESULT hr = parameters->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof value, &value);
  if (SUCCEEDED(hr)) semitones = value;
  return hr;
}

HRESULT ReadHighPosition(IMPParameters* parameters, bool& high) {
  VARIANT value{};
  const HRESULT hr = ReadProjectValue(parameters, CHORD_HIGH_POSITION, value);
  if (FAILED(hr)) return hr;
  high = value.boolVal != 0;
  return S_OK;
}

// In a VARIANT the type and three reserved words fill the first 8 bytes, so offset 8 starts the
// value; in little-endian order a VT_I4 of 3 gives 3 there.
HRESULT ReadCapo(IMPParameters* parameters, BYTE& capo) {
  VARIANT value{};
  const HRESULT hr = ReadProjectValue(parameters, CHORD_CAPO, value);
  if (FAILED(hr)) return hr;
  // The lowest byte of the value field, so a capo stored as any integer type reads alike.
  std::memcpy(&capo, reinterpret_cast<const BYTE*>(&value) + 8, 1);
  return S_OK;
}

HRESULT StoreHighPosition(IMPParameters* parameters, bool high) {
  VARIANT value{};
  value.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1.
  value.boolVal = high ? VARIANT_TRUE : VARIANT_FALSE;
  return WriteProjectValue(parameters, CHORD_HIGH_POSITION, value);
}

HRESULT StoreCapo(IMPParameters* parameters, BYTE capo) {
  VARIANT value{};
  value.vt = VT_UI1;
  value.bVal = capo;
  return WriteProjectValue(parameters, CHORD_CAPO, value);
}

} // namespace lyrics
