#pragma once
// CMediaBuffer: the IMediaBuffer that inserts hand to streaming effects, either owning its
// bytes (Allocate) or wrapping the caller's (Attach).
#include "platform/com/ComObject.h"
#include "platform/dmo/MediaObject.h"

#include <memory>

namespace mixengine {

class CMediaBuffer final : public com::ComObject<IMediaBuffer> {
 public:
  HRESULT SetLength(DWORD length) override;
  HRESULT GetMaxLength(DWORD* maxLength) override;
  HRESULT GetBufferAndLength(BYTE** buffer, DWORD* length) override;

  /// Owns `bytes` zeroed bytes; length 0. E_OUTOFMEMORY. [UI thread]
  HRESULT Allocate(DWORD bytes);
  /// Wraps `data` of `maxLength` bytes (not owned); length 0. [any thread, no allocation]
  void Attach(BYTE* data, DWORD maxLength);

 private:
  std::unique_ptr<BYTE[]> m_owned;
  BYTE* m_data = nullptr;
  DWORD m_length = 0;
  DWORD m_maxLength = 0;
};

} // namespace mixengine
