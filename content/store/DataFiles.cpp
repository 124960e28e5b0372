#include "content/store/DataFiles.h"

#include "content/store/FileErrors.h"
#include "platform/storage/MemoryStream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;

/// A file descriptor closed on every path out.
class Descriptor {
 public:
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

/// The temporary file beside `path`: created exclusively, removed unless published.
class SiblingTemporary {
 public:
  explicit SiblingTemporary(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Created like any new file (mode 0666 less the umask), under a fresh random name.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
      m_path = folder + "." + name + suffix;
      m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      m_error = m_fd < 0 ? errno : 0;
      if (m_error != EEXIST) break;
    }
  }
  ~SiblingTemporary() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_published && m_error == 0) ::unlink(m_path.c_str());
  }
  SiblingTemporary(const SiblingTemporary&) = delete;
  SiblingTemporary& operator=(const SiblingTemporary&) = delete;

  int Error() const { return m_error; }
  int Fd() const { return m_fd; }
  const std::string& Path() const { return m_path; }
  /// Flushes and closes the file; the errno of a failure, else 0.
  int Finish() {
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    return error;
  }
  void Published() { m_published = true; }

 private:
  std::string m_path;
  int m_fd = -1;
  int m_error = 0;
  bool m_published = false;
};

/// Moves the finished temporary file to `path`: over an existing file, or only where there is
/// none. The errno of a failure, else 0.
int Publish(SiblingTemporary& temporary, const std::string& path, bool overwrite) {
  if (overwrite) {
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0) return errno;
    temporary.Published();
    return 0;
  }
  // A hard link is created only where no entry of that name exists, in one step.
  if (::link(temporary.Path().c_str(), path.c_str()) != 0) return errno;
  return 0;
}

} // namespace

HRESULT BytesToStream(std::span<const std::uint8_t> bytes, IStream** stream) {
  if (bytes.empty()) return E_UNEXPECTED;
  return storage::CreateMemoryStream(bytes, stream);
}

HRESULT ReadFileToStream(const std::string& path, IStream** stream) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return FileErrorCode(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return FileErrorCode(errno);
  if (!S_ISREG(info.st_mode)) return E_UNEXPECTED;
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
  bytes.resize(done);
  return BytesToStream(bytes, stream);
}

HRESULT WriteStreamToFile(const std::string& path, IStream* stream, BOOL overwrite) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  struct stat existing {};
  const bool exists = ::lstat(path.c_str(), &existing) == 0;
  if (!overwrite && exists) return STG_E_FILEALREADYEXISTS;

  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return E_UNEXPECTED;
  const ULONGLONG size = stat.cbSize;
  if (size == 0) return E_UNEXPECTED;
  if (FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr))) return E_UNEXPECTED;

  SiblingTemporary temporary(path);
  if (temporary.Error() != 0) return CreateFileErrorCode(temporary.Error());
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<ULONGLONG>(size, kCopyChunk)));
  ULONGLONG copied = 0;
  while (copied < size) {
    const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(size - copied, chunk.size()));
    ULONG got = 0;
    if (FAILED(stream->Read(chunk.data(), want, &got)) || got == 0 || got > want) {
      return E_UNEXPECTED;
    }
    if (const int error = WriteAll(temporary.Fd(), chunk.data(), got)) return FileErrorCode(error);
    copied += got;
  }
  if (exists && S_ISREG(existing.st_mode)) ::fchmod(temporary.Fd(), existing.st_mode & 07777);
  if (const int error = temporary.Finish()) return FileErrorCode(error);
  if (const int error = Publish(temporary, path, overwrite != 0)) return CreateFileErrorCode(error);
  return S_OK;
}

} // namespace store
