/*
 * Wraps a key and its value in one ProjectValueRecord and hands that to the parameter interface,
 * returning the interface's own result.
 */
#include "player/ProjectValues.h"

HRESULT ReadProjectValue(IMPParameters* parameters, REFGUID key, VARIANT& value) {
  if (!parameters) return E_INVALIDARG;
  ProjectValueRecord record{key, {}};
  const HRESULT hr = parameters->MPGetParameter(MPPARAM_PROJECT_VALUE, 0, nullptr, sizeof record, &record);
  // After a failure the caller's variant keeps its previous contents.
  if (SUCCEEDED(hr)) value = record.value;
  return hr;
}

HRESULT WriteProjectValue(IMPParameters* parameters, REFGUID key, const VARIANT& value) {
  if (!parameters) return E_INVALIDARG;
  ProjectValueRecord record{key, value};
  return parameters->MPSetParameter(MPPARAM_PROJECT_VALUE, 0, sizeof record, &record);
}
