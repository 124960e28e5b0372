#pragma once
// FileStream: an IStream over a file on disk (the SHCreateStreamOnFile of the platform).
// A stream opened for reading reads the file in place. A stream opened for writing keeps its
// bytes in a temporary file beside the target: Commit makes them the target's content in one
// step (flush, then rename), and a stream released without Commit leaves the target as it
// was, so a failed save never leaves half a file. [one thread at a time]

#include "platform/com/ComObject.h"
#include "platform/com/Storage.h"
#include "platform/storage/PendingFile.h"

#include <cstdint>
#include <filesystem>

namespace storage {

class FileStream final : public com::ComObject<IStream> {
 public:
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override;
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  HRESULT SetSize(ULONGLONG newSize) override;
  HRESULT CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) override;
  /// Writing streams: replaces the target file with the bytes written so far; later writes
  /// start a new pending copy. Reading streams: S_OK, nothing to do.
  HRESULT Commit(DWORD commitFlags) override;
  /// Writing streams: drops what was written since the last Commit (the bytes go back to
  /// the target's content). Reading streams: S_OK.
  HRESULT Revert() override;
  /// Region locks are not supported: STG_E_INVALIDFUNCTION.
  HRESULT LockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;
  HRESULT UnlockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
  /// Not supported for file streams: E_NOTIMPL.
  HRESULT Clone(IStream** stream) override;

  ~FileStream() override;

 private:
  friend HRESULT CreateFileStream(const std::filesystem::path&, DWORD, IStream**);
  FileStream() = default;

  HRESULT OpenForReading(const std::filesystem::path& path);
  /// Starts a pending copy of the target: empty, or holding the target's current bytes.
  HRESULT StartPending(bool copyTarget);
  bool Writable() const { return (m_mode & 3) != STGM_READ; }

  std::filesystem::path m_path;
  DWORD m_mode = STGM_READ;
  int m_readFd = -1;        ///< reading streams: the target itself
  PendingFile m_pending;    ///< writing streams: the copy being written
  std::uint64_t m_pendingWritten = 0;  ///< bytes written to the pending copy (for the test fault)
  ULONGLONG m_position = 0;
};

/// Opens `path` as a stream. With STGM_CREATE the stream starts empty and the file need not
/// exist; without it the file must exist (STG_E_FILENOTFOUND otherwise): STGM_READ reads it
/// in place, STGM_WRITE and STGM_READWRITE start from its bytes. Returns S_OK, E_POINTER,
/// STG_E_INVALIDFLAG (STGM_CREATE with STGM_READ, or an unknown access value), or the STG_E_*
/// code of the failed file call. [any thread]
HRESULT CreateFileStream(const std::filesystem::path& path, DWORD mode, IStream** stream);

} // namespace storage
