#include "plugins/lyrics/ProjectValues.h"

#include "platform/com/Variant.h"
#include "player/ProjectValueKeys.h"

#include <cstring>

namespace lyrics {

namespace {

// The 32-byte record of MPPARAM_PROJECT_VALUE.
struct ProjectValueRecord {
  GUID key;
  VARIANT value;
};
static_assert(sizeof(ProjectValueRecord) == 32);

HRESULT Read(IMPParameters* parameters, REFGUID key, VARIANT& value) {
  if (!parameters) return E_INVALIDARG;
  ProjectValueRecord record{key, {}};
  const HRESULT hr = parameters->MPGetParameter(MPPARAM_PROJECT_VALUE, 0, nullptr, sizeof record, &record);
  if (FAILED(hr)) return hr;
  value = record.value;
  return S_OK;
}

HRESULT Write(IMPParameters* parameters, REFGUID key, const VARIANT& value) {
  if (!parameters) return E_INVALIDARG;
  const ProjectValueRecord record{key, value};
  return parameters->MPSetParameter(MPPARAM_PROJECT_VALUE, 0, sizeof record, &record);
}

} // namespace

HRESULT ReadTranspose(IMPParameters* parameters, int& semitones) {
  if (!parameters) return E_INVALIDARG;
  LONG value = 0;
  const HRESULT hr = parameters->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof value, &value);
  if (SUCCEEDED(hr)) semitones = value;
  return hr;
}

HRESULT ReadHighPosition(IMPParameters* parameters, bool& high) {
  VARIANT value{};
  const HRESULT hr = Read(parameters, CHORD_HIGH_POSITION, value);
  if (FAILED(hr)) return hr;
  high = value.boolVal != 0;
  VariantClear(&value);
  return S_OK;
}

HRESULT ReadCapo(IMPParameters* parameters, BYTE& capo) {
  VARIANT value{};
  const HRESULT hr = Read(parameters, CHORD_CAPO, value);
  if (FAILED(hr)) return hr;
  // The lowest byte of the value field, so a capo stored as any integer type reads alike.
  std::memcpy(&capo, reinterpret_cast<const BYTE*>(&value) + 8, 1);
  VariantClear(&value);
  return S_OK;
}

HRESULT StoreHighPosition(IMPParameters* parameters, bool high) {
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = high ? VARIANT_TRUE : VARIANT_FALSE;
  return Write(parameters, CHORD_HIGH_POSITION, value);
}

HRESULT StoreCapo(IMPParameters* parameters, BYTE capo) {
  VARIANT value{};
  value.vt = VT_UI1;
  value.bVal = capo;
  return Write(parameters, CHORD_CAPO, value);
}

} // namespace lyrics
