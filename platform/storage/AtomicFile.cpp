#include "platform/storage/AtomicFile.h"

#include "platform/storage/PendingFile.h"
#include "platform/storage/internal/ErrnoResult.h"
#include "platform/storage/internal/FileWrites.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

HRESULT ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  PendingFile pending;
  HRESULT hr = pending.Create(path);
  std::uint64_t written = 0;
  if (SUCCEEDED(hr)) hr = internal::WriteFully(pending.Descriptor(), bytes, written);
  if (SUCCEEDED(hr)) hr = pending.Publish();
  return hr;
}

HRESULT ReadFileContent(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : internal::FromErrno(errno, STG_E_READFAULT);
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

} // namespace storage
