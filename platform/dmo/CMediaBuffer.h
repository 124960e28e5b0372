#pragma once
// CMediaBuffer: the IMediaBuffer that hosts hand to streaming effects, either owning its bytes
// (Allocate) or wrapping the caller's (Attach). The mixing engine's inserts and the effect
// host of the effect dialog both use it.
#include "platform/com/ComObject.h"
#include "platform/dmo/MediaObject.h"

#include <memory>

namespace dmo {

class CMediaBuffer final : public com::ComObject<IMediaBuffer> {
 public:
  /// E_INVALIDARG (length unchanged) above the maximum. [any thread]
  HRESULT SetLength(DWORD length) override;
  /// E_POINTER for a null pointer. [any thread]
  HRESULT GetMaxLength(DWORD* maxLength) override;
  /// Fills each pointer that is given; E_POINTER only when both are null. [any thread]
  HRESULT GetBufferAndLength(BYTE** buffer, DWORD* length) override;

  /// Owns `bytes` zeroed bytes; maximum and current length become `bytes`; `data` (may be
  /// null) gets the bytes. E_OUTOFMEMORY, the buffer unchanged. [UI thread]
  HRESULT Allocate(DWORD bytes, BYTE** data = nullptr);
  /// Wraps `data` of `maxLength` bytes (not owned); length 0. [any thread, no allocation]
  void Attach(BYTE* data, DWORD maxLength);

 private:
  std::unique_ptr<BYTE[]> m_owned;
  BYTE* m_data = nullptr;
  DWORD m_length = 0;
  DWORD m_maxLength = 0;
};

} // namespace dmo
