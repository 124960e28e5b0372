#pragma once
// An enumerator (IEnumConnections, IEnumConnectionPoints) over a list taken when it was made.
// Clones share the list. `Held` is what the list stores; ToElement(held) makes the element
// handed out, with a reference for the caller.

#include "platform/com/Border.h"
#include "platform/com/ComObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace com::internal {

template <class IEnum, class Element, class Held>
class SnapshotEnum final : public ComObject<IEnum> {
 public:
  using List = std::vector<Held>;

  explicit SnapshotEnum(std::shared_ptr<const List> items, std::size_t position = 0)
      : m_items(std::move(items)), m_position(position) {}

  HRESULT Next(ULONG count, Element* elements, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!elements) return E_POINTER;
    if (count > 1 && !fetched) return E_INVALIDARG;
    const std::size_t n = std::min<std::size_t>(count, m_items->size() - m_position);
    for (std::size_t i = 0; i < n; ++i) elements[i] = ToElement((*m_items)[m_position + i]);
    m_position += n;
    if (fetched) *fetched = static_cast<ULONG>(n);
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t n = std::min<std::size_t>(count, m_items->size() - m_position);
    m_position += n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT Clone(IEnum** enumerator) override {
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    return CallAtBorder([&] {
      *enumerator = MakeObject<SnapshotEnum>(m_items, m_position).Detach();
      return S_OK;
    });
  }

 private:
  std::shared_ptr<const List> m_items;
  std::size_t m_position;
};

} // namespace com::internal
