#pragma once
// A read-only stream over one member of a package archive, inflated as it is read. Each
// stream opens the archive on its own, so it outlives the store object that made it and
// several streams read independently.

#include "platform/com/ComObject.h"
#include "platform/com/Stream.h"

#include <cstdint>
#include <mutex>
#include <string>

struct zip;
struct zip_file;

namespace store {

class CUnpackStream final : public com::ComObject<IStream> {
 public:
  /// A stream with no member (what its class factory makes): Read gives E_UNEXPECTED.
  CUnpackStream() = default;
  ~CUnpackStream() override;

  /// Makes a stream over member `index` of the archive at `archivePath`. S_OK and the stream
  /// (the caller holds its only reference), or E_FAIL when the archive or the member cannot be
  /// opened (nothing handed out). [any thread]
  static HRESULT Create(const std::string& archivePath, std::int64_t index, IStream** stream);

  /// Copies up to `cb` of the member's next bytes; S_OK when at least one byte came, S_FALSE
  /// with 0 at the end; E_FAIL (nothing copied) when inflating fails, the member ends before
  /// its header's size, or the read that reaches its end finds more bytes than the header
  /// gives or a CRC other than the header's: damaged bytes are never the last thing served as
  /// good. Serialised, so threads never tear a read. [any thread]
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override;
  /// Only a move of 0 from the start: the member starts again (S_OK, E_FAIL when it cannot be
  /// reopened). Anything else: E_NOTIMPL.
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  /// STGTY_STREAM, the member's size, and unless STATFLAG_NONAME the name "zipfile".
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
  /// S_OK.
  HRESULT Commit(DWORD commitFlags) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  /// The stream is read-only: E_NOTIMPL.
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override { return E_NOTIMPL; }
  HRESULT SetSize(ULONGLONG newSize) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) override {
    return E_NOTIMPL;
  }
  HRESULT LockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override {
    return E_NOTIMPL;
  }
  HRESULT Clone(IStream** stream) override { return E_NOTIMPL; }

 private:
  /// Opens the archive and the member afresh; false when either fails.
  bool Reopen();
  void CloseMember();
  /// Whether the member ends where its header says and its bytes have the header's CRC.
  bool EndsAsItsHeaderSays();

  std::mutex m_lock;
  std::string m_archivePath;
  std::int64_t m_index = -1;
  zip* m_archive = nullptr;
  zip_file* m_member = nullptr;
  std::uint64_t m_size = 0;
  std::uint64_t m_remaining = 0;
};

} // namespace store
