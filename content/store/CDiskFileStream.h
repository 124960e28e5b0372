#pragma once
// An IStream over a whole file on disk that also tells the file's path (IStreamFileName). The
// file is loaded into memory on first use, so later changes of the file are not seen.

#include "content/store/IPackageStore.h"
#include "platform/com/ComObject.h"

#include <string>

namespace store {

class CDiskFileStream final : public com::ComObject<IStream, IStreamFileName> {
 public:
  /// Opens `path` for reading: S_OK and the stream (the caller holds the only reference), or
  /// E_FAIL and null. [any thread]
  static HRESULT Open(const std::string& path, IStream** stream);
  ~CDiskFileStream() override;

  /// Read, Write, Seek and SetSize load the file on first use and then work on that copy;
  /// E_FAIL when it cannot be loaded.
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override;
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  HRESULT SetSize(ULONGLONG newSize) override;
  /// STGTY_STREAM, the file's length, and unless STATFLAG_NONAME the name "diskfile".
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT CopyTo(IStream*, ULONGLONG, ULONGLONG*, ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT LockRegion(ULONGLONG, ULONGLONG, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULONGLONG, ULONGLONG, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  /// The file's path as a new BSTR.
  HRESULT GetFileName(BSTR* path) override;

 private:
  CDiskFileStream() = default;
  HRESULT Load();

  std::string m_path;
  int m_fd = -1;
  IStream* m_memory = nullptr;
};

} // namespace store
