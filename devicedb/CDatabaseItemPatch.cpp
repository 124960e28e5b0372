/*
 * Holds a range fixed at construction and hands it out through optional outputs, with S_OK even
 * when every output is null.
 */
#include "devicedb/CDatabaseItemPatch.h"

namespace devicedb {

HRESULT CDatabaseItemPatch::GetPatch(SHORT* rangeMin, SHORT* rangeMax, SHORT* defaultValue) {
  if (rangeMin) *rangeMin = m_min;
  if (rangeMax) *rangeMax = m_max;
  if (defaultValue) *defaultValue = m_default;
  return S_OK;
}

HRESULT CDatabaseItemPatch::GetFlag(BYTE* useDataLsb) {
  if (useDataLsb) *useDataLsb = m_useDataLsb ? 1 : 0;
  return S_OK;
}

IDatabaseItemPatch* NewItemPatch(SHORT rangeMin, SHORT rangeMax, SHORT defaultValue,
                                 bool useDataLsb) {
  // Detach passes the one reference to the caller, who must release it.
  return com::MakeObject<CDatabaseItemPatch>(rangeMin, rangeMax, defaultValue, useDataLsb)
      .Detach();
}

} // namespace devicedb
