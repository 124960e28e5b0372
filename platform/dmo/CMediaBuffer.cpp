#include "platform/dmo/CMediaBuffer.h"

#include <new>

namespace dmo {

HRESULT CMediaBuffer::SetLength(DWORD length) {
  if (length > m_maxLength) return E_INVALIDARG;
  m_length = length;
  return S_OK;
}

HRESULT CMediaBuffer::GetMaxLength(DWORD* maxLength) {
  if (!maxLength) return E_POINTER;
  *maxLength = m_maxLength;
  return S_OK;
}

HRESULT CMediaBuffer::GetBufferAndLength(BYTE** buffer, DWORD* length) {
  if (!buffer && !length) return E_POINTER;
  if (buffer) *buffer = m_data;
  if (length) *length = m_length;
  return S_OK;
}

HRESULT CMediaBuffer::Allocate(DWORD bytes, BYTE** data) {
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bytes ? bytes : 1]());
  if (!block) return E_OUTOFMEMORY;
  m_owned = std::move(block);
  m_data = m_owned.get();
  m_maxLength = bytes;
  m_length = bytes;
  if (data) *data = m_data;
  return S_OK;
}

void CMediaBuffer::Attach(BYTE* data, DWORD maxLength) {
  m_owned.reset();
  m_data = data;
  m_maxLength = maxLength;
  m_length = 0;
}

} // namespace dmo
