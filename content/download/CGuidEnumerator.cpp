#include "content/download/CGuidEnumerator.h"

#include <algorithm>
#include <new>

namespace download {

CGuidEnumerator::CGuidEnumerator(std::vector<GUID> guids)
    : m_guids(std::make_shared<const std::vector<GUID>>(std::move(guids))) {}

CGuidEnumerator::CGuidEnumerator(std::shared_ptr<const std::vector<GUID>> guids, std::size_t position)
    : m_guids(std::move(guids)), m_position(position) {}

HRESULT CGuidEnumerator::Next(ULONG count, GUID* items, ULONG* fetched) {
  if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
  const std::size_t left = m_guids->size() - m_position;
  const std::size_t copied = std::min<std::size_t>(count, left);
  std::copy_n(m_guids->begin() + static_cast<std::ptrdiff_t>(m_position), copied, items);
  m_position += copied;
  if (fetched != nullptr) *fetched = static_cast<ULONG>(copied);
  return copied == count ? S_OK : S_FALSE;
}

HRESULT CGuidEnumerator::Skip(ULONG count) {
  const std::size_t left = m_guids->size() - m_position;
  const std::size_t skipped = std::min<std::size_t>(count, left);
  m_position += skipped;
  return skipped == count ? S_OK : S_FALSE;
}

HRESULT CGuidEnumerator::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT CGuidEnumerator::Clone(IEnumGUID** copy) {
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  auto* clone = new (std::nothrow) CGuidEnumerator(m_guids, m_position);
  if (clone == nullptr) return E_OUTOFMEMORY;
  clone->AddRef();
  *copy = clone;
  return S_OK;
}

} // namespace download
