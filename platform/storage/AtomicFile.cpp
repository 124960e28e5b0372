/*
 * Both replacing functions take a PendingFile through Create, Write and Publish, and each step
 * runs only while the HRESULT is still a success, so Publish follows complete writes only. On an
 * earlier failure the local PendingFile goes out of scope unpublished. Reading back is separate:
 * fstat gives the size, and a loop fills the buffer to exactly that length.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/storage/PendingFile.h"
#include "platform/storage/internal/ErrnoResult.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

namespace {
constexpr std::size_t kCopyPiece = 1 << 16;
} // namespace

HRESULT ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  PendingFile pending;
  HRESULT hr = pending.Create(path);
  if (SUCCEEDED(hr)) hr = pending.Write(bytes);
  if (SUCCEEDED(hr)) hr = pending.Publish();
  return hr;
}

HRESULT ReplaceFileWithCopy(const std::filesystem::path& target, const std::filesystem::path& source) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : internal::FromErrno(errno, STG_E_READFAULT);
  PendingFile pending;
  HRESULT hr = pending.Create(target);
  // A copy keeps the source's permissions, as a copied file does.
  struct stat info {};
  // Applied to the open temporary file before Publish, so the target never appears with other
  // permissions. The mask drops the file type bits: 0100644 becomes 0644.
  if (SUCCEEDED(hr) && ::fstat(from, &info) == 0) ::fchmod(pending.Descriptor(), info.st_mode & 07777);
  std::vector<std::uint8_t> piece(kCopyPiece);
  while (SUCCEEDED(hr)) {
    const ssize_t r = ::read(from, piece.data(), piece.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) hr = STG_E_READFAULT;
    // Zero is the end of the source and leaves hr a success, so Publish still runs; a read error
    // has set hr just above.
    if (r <= 0) break;
    hr = pending.Write(std::span(piece.data(), static_cast<std::size_t>(r)));
  }
  ::close(from);
  if (SUCCEEDED(hr)) hr = pending.Publish();
  return hr;
}

HRESULT ReadFileContent(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : internal::FromErrno(errno, STG_E_READFAULT);
  HRESULT hr = S_OK;
  struct stat info {};
  // open also accepts a directory for reading, and only a regular file has a size that tells how
  // many bytes to expect.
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
    // Zero before the expected size means the file shrank after fstat; succeeding would hand back
    // a tail that was never read.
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
