/*
 * Hands out STATSTG records from a fixed list of elements, with m_next as the position that Next
 * and Skip advance, Reset rewinds and Clone copies.
 */
#include "platform/storage/internal/ElementEnum.h"

#include "platform/com/Border.h"
#include "platform/com/TaskMemory.h"

namespace storage::internal {

HRESULT ElementEnum::Next(ULONG count, STATSTG* elements, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (!elements) return STG_E_INVALIDPOINTER;
  // Without `fetched` a caller asking for several could not tell how many it got.
  if (count > 1 && !fetched) return STG_E_INVALIDPARAMETER;
  ULONG done = 0;
  for (; done < count && m_next < m_elements.size(); ++done, ++m_next) {
    const Element& e = *m_elements[m_next];
    if (HRESULT hr = FillStat(e, e.name, 0, STATFLAG_DEFAULT, &elements[done]); FAILED(hr)) {
      // The caller is told of a failure with *fetched at 0, so the names already handed out are
      // freed here.
      for (ULONG i = 0; i < done; ++i) CoTaskMemFree(elements[i].pwcsName);
      return hr;
    }
  }
  if (fetched) *fetched = done;
  return done == count ? S_OK : S_FALSE;
}

HRESULT ElementEnum::Skip(ULONG count) {
  const std::size_t left = m_elements.size() - m_next;
  // Comparing with what is left avoids an addition that could overflow.
  if (count > left) {
    m_next = m_elements.size();
    return S_FALSE;
  }
  m_next += count;
  return S_OK;
}

HRESULT ElementEnum::Reset() {
  m_next = 0;
  return S_OK;
}

HRESULT ElementEnum::Clone(IEnumSTATSTG** enumerator) {
  if (!enumerator) return STG_E_INVALIDPOINTER;
  *enumerator = nullptr;
  return com::CallAtBorder(
      [&] { *enumerator = com::MakeObject<ElementEnum>(m_elements, m_next).Detach(); });
}

} // namespace storage::internal
