/*
 * Keeps one pointer, capacity and filled length for owned and wrapped memory alike, so the
 * accessors need not tell them apart. Allocate and Attach each replace the previous memory and
 * reset the length to 0.
 */
#include "mixengine/CMediaBuffer.h"

#include <new>

namespace mixengine {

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
  if (!buffer) return E_POINTER;
  *buffer = m_data;
  if (length) *length = m_length;
  return S_OK;
}

HRESULT CMediaBuffer::Allocate(DWORD bytes) {
  // A request for 0 bytes still allocates one, so m_data is non-null while the maximum length
  // stays 0.
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[bytes ? bytes : 1]());
  if (!data) return E_OUTOFMEMORY;
  m_owned = std::move(data);
  m_data = m_owned.get();
  m_maxLength = bytes;
  m_length = 0;
  return S_OK;
}

void CMediaBuffer::Attach(BYTE* data, DWORD maxLength) {
  m_owned.reset();
  m_data = data;
  m_maxLength = maxLength;
  m_length = 0;
}

} // namespace mixengine
