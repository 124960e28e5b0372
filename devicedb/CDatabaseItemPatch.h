#pragma once
// CDatabaseItemPatch: the range object attached to listed RPN and NRPN controller records.

#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComObject.h"

namespace devicedb {

class CDatabaseItemPatch final : public com::ComObject<IDatabaseItemPatch> {
 public:
  CDatabaseItemPatch(SHORT rangeMin, SHORT rangeMax, SHORT defaultValue, bool useDataLsb)
      : m_min(rangeMin), m_max(rangeMax), m_default(defaultValue), m_useDataLsb(useDataLsb) {}

  /// The range and default; null outputs are skipped.
  HRESULT GetPatch(SHORT* rangeMin, SHORT* rangeMax, SHORT* defaultValue) override;
  /// 1 when the controller uses the data entry LSB.
  HRESULT GetFlag(BYTE* useDataLsb) override;

 private:
  SHORT m_min;
  SHORT m_max;
  SHORT m_default;
  bool m_useDataLsb;
};

/// A new range object with one reference, for a record's value detail.
IDatabaseItemPatch* NewItemPatch(SHORT rangeMin, SHORT rangeMax, SHORT defaultValue,
                                 bool useDataLsb);

} // namespace devicedb
