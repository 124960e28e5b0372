#pragma once
// An IEnumGUID over its own copy of a list of GUIDs (a snapshot: later changes of the list it
// came from do not show). Clones share the GUIDs and start at the same position.

#include "platform/com/ComObject.h"
#include "platform/com/EnumGuid.h"

#include <memory>
#include <vector>

namespace download {

class CGuidEnumerator : public com::ComObject<IEnumGUID> {
 public:
  explicit CGuidEnumerator(std::vector<GUID> guids);

  HRESULT Next(ULONG count, GUID* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumGUID** copy) override;

 private:
  CGuidEnumerator(std::shared_ptr<const std::vector<GUID>> guids, std::size_t position);

  std::shared_ptr<const std::vector<GUID>> m_guids;
  std::size_t m_position = 0;
};

} // namespace download
