/*
 * Serves an IStream from file descriptors: a reading stream uses m_readFd on the target, while a
 * writing stream reads and writes m_pending until Publish puts that copy in the target's place.
 * CreateFileStream stores path and mode before opening, because StartPending and Writable depend
 * on them. Reads and writes pass m_position as an explicit offset, so the descriptors' own
 * positions play no part. After a Commit, the next Write or SetSize starts a fresh copy.
 */
#include "platform/storage/FileStream.h"

#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "platform/storage/internal/Element.h"
#include "platform/storage/internal/ErrnoResult.h"
#include "platform/storage/internal/FileWrites.h"
#include "platform/storage/internal/StreamOps.h"

#include <cstdint>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

namespace {

constexpr ULONG kFileStreamCopyPiece = 1 << 16;

// Returns a descriptor the caller must close, or -1 with the reason in hr. Every path sets hr, so
// callers may pass it uninitialised.
int OpenExisting(const std::filesystem::path& path, HRESULT& hr) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    hr = errno == ENOENT ? STG_E_FILENOTFOUND : internal::FromErrno(errno, STG_E_READFAULT);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    hr = STG_E_ACCESSDENIED;
    return -1;
  }
  hr = S_OK;
  return fd;
}

/// Copies all of `from` onto `to` (both positioned descriptors; offsets are explicit).
HRESULT CopyDescriptor(int from, int to) {
  std::vector<char> piece(kFileStreamCopyPiece);
  off_t offset = 0;
  for (;;) {
    const ssize_t r = ::pread(from, piece.data(), piece.size(), offset);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return STG_E_READFAULT;
    if (r == 0) return S_OK;
    // pwrite may take less than asked: with 65536 bytes read and 40000 written, the next call
    // sends the remaining 25536 at offset + 40000.
    for (ssize_t done = 0; done < r;) {
      const ssize_t w = ::pwrite(to, piece.data() + done, static_cast<size_t>(r - done), offset + done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return internal::FromErrno(errno, STG_E_WRITEFAULT);
      done += w;
    }
    offset += r;
  }
}

} // namespace

FileStream::~FileStream() {
  // Writing streams never set m_readFd, so it is still -1 for them; their copy is left to the
  // destructor of m_pending.
  if (m_readFd >= 0) ::close(m_readFd);
}

HRESULT FileStream::OpenForReading(const std::filesystem::path& path) {
  HRESULT hr;
  m_readFd = OpenExisting(path, hr);
  return hr;
}

// The new copy is built in a local PendingFile and moved into m_pending only on success, so a
// failed Create or copy keeps the present one and its byte count. m_position is left alone: the
// stream goes on at the same offset in the new copy.
HRESULT FileStream::StartPending(bool copyTarget) {
  PendingFile pending;
  HRESULT hr = pending.Create(m_path);
  if (SUCCEEDED(hr) && copyTarget) {
    const int source = OpenExisting(m_path, hr);
    if (source >= 0) {
      // CopyDescriptor allocates its buffer and may throw; the border call turns that into an
      // HRESULT, so source is still closed.
      hr = com::CallAtBorder([&] { return CopyDescriptor(source, pending.Descriptor()); });
      ::close(source);
    }
  }
  if (SUCCEEDED(hr)) {
    m_pending = std::move(pending);
    m_pendingWritten = 0;
  }
  return hr;
}

HRESULT FileStream::Read(void* buffer, ULONG cb, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && cb) return STG_E_INVALIDPOINTER;
  // The low two bits of the mode hold the access value, so sharing and creation flags do not
  // disturb the test.
  if ((m_mode & 3) == STGM_WRITE) return STG_E_ACCESSDENIED;
  // A writing stream reads its own copy and so sees bytes that are not committed yet.
  const int fd = Writable() ? m_pending.Descriptor() : m_readFd;
  ULONG done = 0;
  while (done < cb) {
    const ssize_t r = ::pread(fd, static_cast<char*>(buffer) + done, cb - done,
                              static_cast<off_t>(m_position + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return STG_E_READFAULT;
    // The end of the file is not an error: the call succeeds with fewer than cb bytes, and only
    // *read tells the caller.
    if (r == 0) break;
    done += static_cast<ULONG>(r);
  }
  m_position += done;
  if (read) *read = done;
  return S_OK;
}

HRESULT FileStream::Write(const void* buffer, ULONG cb, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && cb) return STG_E_INVALIDPOINTER;
  if (!Writable()) return STG_E_ACCESSDENIED;
  // A published copy has become the target, so writing into it would change the target without a
  // Commit. The new copy starts from the target's bytes, which keeps everything outside the
  // written range.
  if (m_pending.Published()) {
    if (HRESULT hr = StartPending(true); FAILED(hr)) return hr;
  }
  std::size_t done = 0;
  const HRESULT hr = internal::WriteFullyAt(m_pending.Descriptor(),
                                            std::span(static_cast<const std::uint8_t*>(buffer), cb), m_position,
                                            m_pendingWritten, done);
  // Moves on by what was stored even when hr is a failure, so the position and *written agree
  // after a partial write.
  m_position += done;
  if (written) *written = static_cast<ULONG>(done);
  return hr;
}

HRESULT FileStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  // The size comes from Stat, so for a writing stream the end is that of the pending copy.
  // STATFLAG_NONAME avoids a name string that would have to be freed.
  return internal::SeekPosition(move, origin, m_position, newPosition, [this](ULONGLONG& size) {
    STATSTG stat;
    const HRESULT hr = Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr)) size = stat.cbSize;
    return hr;
  });
}

HRESULT FileStream::SetSize(ULONGLONG newSize) {
  if (!Writable()) return STG_E_ACCESSDENIED;
  if (m_pending.Published()) {
    if (HRESULT hr = StartPending(true); FAILED(hr)) return hr;
  }
  // Growing fills with zeros. The position does not move, so after shrinking it may lie past the
  // end, where Read returns no bytes.
  if (::ftruncate(m_pending.Descriptor(), static_cast<off_t>(newSize)) != 0) {
    return internal::FromErrno(errno, STG_E_WRITEFAULT);
  }
  return S_OK;
}

HRESULT FileStream::CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) {
  if (read) *read = 0;
  if (written) *written = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  return internal::CopyInPieces(*this, *target, cb, kFileStreamCopyPiece, read, written);
}

HRESULT FileStream::Commit(DWORD) {
  // Once published, there is nothing new until Write or SetSize starts another copy. A stream
  // opened with STGM_CREATE and committed without a write still publishes its empty copy.
  if (!Writable() || m_pending.Published()) return S_OK;
  return m_pending.Publish();
}

HRESULT FileStream::Revert() {
  if (!Writable() || m_pending.Published()) return S_OK;
  std::error_code missing;
  // With STGM_CREATE the target may not exist before the first Commit; the copy then restarts
  // empty. The error_code overload reports trouble without throwing.
  return StartPending(std::filesystem::exists(m_path, missing));
}

HRESULT FileStream::LockRegion(ULONGLONG, ULONGLONG, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT FileStream::UnlockRegion(ULONGLONG, ULONGLONG, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT FileStream::Stat(STATSTG* statstg, DWORD statFlag) {
  if (!statstg) return STG_E_INVALIDPOINTER;
  *statstg = STATSTG{};
  struct stat info {};
  // The size and time describe the pending copy of a writing stream, while the name below is the
  // target's.
  if (::fstat(Writable() ? m_pending.Descriptor() : m_readFd, &info) != 0) return STG_E_READFAULT;
  HRESULT hr = com::CallAtBorder([&] {
    return internal::SetStatName(com::FromUtf8(m_path.filename().string()), statFlag, statstg);
  });
  if (FAILED(hr)) return hr;
  statstg->type = STGTY_STREAM;
  statstg->cbSize = static_cast<ULONGLONG>(info.st_size);
  // 100-ns units since 1601-01-01, the storage time base.
  constexpr LONGLONG kUnixEpochIn100ns = 116444736000000000LL;
  // One second is 10000000 units and one unit is 100 ns: tv_sec 1 with tv_nsec 500 gives
  // 116444736010000005.
  statstg->mtime = kUnixEpochIn100ns + static_cast<LONGLONG>(info.st_mtim.tv_sec) * 10000000 +
                   info.st_mtim.tv_nsec / 100;
  statstg->grfMode = m_mode;
  return S_OK;
}

HRESULT FileStream::Clone(IStream** stream) {
  if (stream) *stream = nullptr;
  return E_NOTIMPL;
}

HRESULT CreateFileStream(const std::filesystem::path& path, DWORD mode, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  const DWORD access = mode & 3;
  const bool create = (mode & STGM_CREATE) != 0;
  // Two bits can also hold 3, which is no access value; creating needs write access.
  if (access > STGM_READWRITE || (create && access == STGM_READ)) return STG_E_INVALIDFLAG;
  return com::CallAtBorder([&]() -> HRESULT {
    // The ComPtr owns the stream until Detach, so a failed open destroys it and *stream stays
    // null.
    com::ComPtr<FileStream> file(new FileStream);
    file->m_path = path;
    file->m_mode = mode;
    HRESULT hr;
    if (access == STGM_READ) {
      hr = file->OpenForReading(path);
    } else if (create) {
      hr = file->StartPending(false);
    } else {
      std::error_code error;
      hr = std::filesystem::is_regular_file(path, error) ? file->StartPending(true)
                                                         : STG_E_FILENOTFOUND;
    }
    if (SUCCEEDED(hr)) *stream = file.Detach();
    return hr;
  });
}

} // namespace storage
