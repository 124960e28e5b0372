/*
 * Moves whole data files between disk and streams. Reading loads a regular file into a vector that
 * the new memory stream takes over; writing fills a temporary storage::PendingFile, which
 * WriteStreamToFile publishes itself and the two pending-file functions leave to their caller.
 * Empty content is refused in both directions.
 */
#include "content/store/DataFiles.h"

#include "content/store/FileErrors.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;

/// A file descriptor closed on every path out.
class Descriptor {
 public:
  // A negative descriptor is accepted, so the result of a failed open can be wrapped first and
  // tested afterwards.
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

/// Writes all of `bytes`; the errno of a failure, else 0.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  // write may take fewer bytes than asked, so pointer and count advance by what it took. An
  // interrupted call took nothing and is simply repeated.
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}


/// The store's code for a pending file that could not be created: a missing folder is a
/// file not found.
HRESULT CreationCode(HRESULT hr) { return hr == STG_E_PATHNOTFOUND ? STG_E_FILENOTFOUND : hr; }

} // namespace

HRESULT BytesToStream(std::span<const std::uint8_t> bytes, IStream** stream) {
  if (bytes.empty()) return E_UNEXPECTED;
  return storage::CreateMemoryStream(bytes, stream);
}

HRESULT BytesToStream(std::vector<std::uint8_t>&& bytes, IStream** stream) {
  if (bytes.empty()) return E_UNEXPECTED;
  return storage::CreateMemoryStream(std::move(bytes), stream);
}

HRESULT ReadFileToStream(const std::string& path, IStream** stream) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return FileErrorCode(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return FileErrorCode(errno);
  // A folder can be opened read-only too, but only a regular file's st_size tells how much there
  // is to read.
  if (!S_ISREG(info.st_mode)) return E_UNEXPECTED;
  // The size is fixed here: bytes appended to the file during the read are not picked up.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileErrorCode(errno);
    }
    if (got == 0) break;  // the file shrank while it was read
    done += static_cast<std::size_t>(got);
  }
  // Drops the unread tail if the file shrank; if nothing is left, BytesToStream answers
  // E_UNEXPECTED as for an empty file.
  bytes.resize(done);
  return BytesToStream(std::move(bytes), stream);
}

HRESULT WriteStreamToFile(const std::string& path, IStream* stream, BOOL overwrite) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  struct stat existing {};
  // lstat does not follow links, so even a dangling link counts as an existing file. The early
  // check spares the copying; a file that appears later is left to PublishNew.
  if (!overwrite && ::lstat(path.c_str(), &existing) == 0) return STG_E_FILEALREADYEXISTS;
  storage::PendingFile temporary;
  if (const HRESULT hr = WriteStreamToPendingFile(path, stream, temporary); FAILED(hr)) return hr;
  return overwrite ? temporary.Publish() : temporary.PublishNew();
}

HRESULT WriteStreamToPendingFile(const std::string& path, IStream* stream, storage::PendingFile& temporary) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return E_UNEXPECTED;
  const ULONGLONG size = stat.cbSize;
  if (size == 0) return E_UNEXPECTED;
  // Size and position are settled before Create, so an empty stream or one that cannot be rewound
  // never gets a temporary file.
  if (FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr))) return E_UNEXPECTED;

  if (const HRESULT hr = temporary.Create(path); FAILED(hr)) return CreationCode(hr);
  // A stream of 150,000 bytes is copied in pieces of at most 65,536, 65,536 and 18,928 bytes; a
  // smaller stream gets a buffer of just its own size.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<ULONGLONG>(size, kCopyChunk)));
  ULONGLONG copied = 0;
  while (copied < size) {
    const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(size - copied, chunk.size()));
    ULONG got = 0;
    // A read of 0 bytes before the stated size would loop forever, and a count above want would
    // make WriteAll run past the chunk.
    if (FAILED(stream->Read(chunk.data(), want, &got)) || got == 0 || got > want) {
      return E_UNEXPECTED;
    }
    if (const int error = WriteAll(temporary.Descriptor(), chunk.data(), got)) return FileErrorCode(error);
    copied += got;
  }
  return S_OK;
}

HRESULT WriteBytesToPendingFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                storage::PendingFile& temporary) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (bytes.empty()) return E_UNEXPECTED;
  if (const HRESULT hr = temporary.Create(path); FAILED(hr)) return CreationCode(hr);
  if (const int error = WriteAll(temporary.Descriptor(), bytes.data(), bytes.size())) return FileErrorCode(error);
  return S_OK;
}

} // namespace store
