#include "platform/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

namespace {

std::atomic<std::int64_t> g_failWritesAfter{-1};

HRESULT FromErrno(int error, HRESULT otherwise) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT: return STG_E_MEDIUMFULL;
    default: return otherwise;
  }
}

/// Writes everything to `fd`, honouring the test fault.
HRESULT WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  const std::int64_t failAfter = g_failWritesAfter.load();
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    if (failAfter >= 0) {
      if (done >= static_cast<std::size_t>(failAfter)) return STG_E_WRITEFAULT;
      n = std::min(n, static_cast<std::size_t>(failAfter) - done);
    }
    const ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, STG_E_WRITEFAULT);
    }
    done += static_cast<std::size_t>(w);
  }
  return S_OK;
}

} // namespace

HRESULT ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return FromErrno(errno, STG_E_WRITEFAULT);
  // Keep the permissions of the file being replaced (or the usual ones for a new file).
  struct stat old {};
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  HRESULT hr = WriteAll(fd, bytes);
  if (SUCCEEDED(hr) && ::fsync(fd) != 0) hr = FromErrno(errno, STG_E_WRITEFAULT);
  if (::close(fd) != 0 && SUCCEEDED(hr)) hr = FromErrno(errno, STG_E_WRITEFAULT);
  if (SUCCEEDED(hr) && ::rename(temp.c_str(), path.c_str()) != 0) {
    hr = FromErrno(errno, STG_E_WRITEFAULT);
  }
  if (FAILED(hr)) {
    ::unlink(temp.c_str());
    return hr;
  }
  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return S_OK;
}

HRESULT ReadFileContent(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : FromErrno(errno, STG_E_READFAULT);
  HRESULT hr = S_OK;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    hr = STG_E_ACCESSDENIED;
  } else {
    try {
      bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
      hr = STG_E_INSUFFICIENTMEMORY;
    }
  }
  std::size_t done = 0;
  while (SUCCEEDED(hr) && done < bytes.size()) {
    const ssize_t r = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      hr = STG_E_READFAULT;
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return hr;
}

namespace testing {
void FailWritesAfter(std::int64_t bytes) { g_failWritesAfter.store(bytes); }
} // namespace testing

} // namespace storage
