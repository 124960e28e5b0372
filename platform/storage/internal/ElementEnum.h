#pragma once
// IEnumSTATSTG over a snapshot of a storage's children, in directory order.

#include "platform/com/ComObject.h"
#include "platform/com/Storage.h"
#include "platform/storage/internal/Element.h"

#include <memory>
#include <vector>

namespace storage::internal {

class ElementEnum final : public com::ComObject<IEnumSTATSTG> {
 public:
  /// Enumerates `elements` (kept alive by the enumerator) from `next`.
  explicit ElementEnum(std::vector<std::shared_ptr<Element>> elements, std::size_t next = 0)
      : m_elements(std::move(elements)), m_next(next) {}

  HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumSTATSTG** enumerator) override;

 private:
  std::vector<std::shared_ptr<Element>> m_elements;
  std::size_t m_next;
};

} // namespace storage::internal
