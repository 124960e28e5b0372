#include "platform/storage/internal/FileWrites.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/internal/ErrnoResult.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace storage {

namespace {
std::atomic<std::int64_t> g_failWritesAfter{-1};
} // namespace

namespace testing {
void FailWritesAfter(std::int64_t bytes) { g_failWritesAfter.store(bytes); }
} // namespace testing

namespace internal {

namespace {

/// Writes `bytes` at `offset`, or at the descriptor's position when `offset` is negative.
HRESULT WriteAll(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset, std::uint64_t& written,
                 std::size_t& done) {
  const std::int64_t failAfter = g_failWritesAfter.load();
  done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    if (failAfter >= 0) {
      const auto limit = static_cast<std::uint64_t>(failAfter);
      if (written >= limit) return STG_E_WRITEFAULT;
      n = static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - written));
    }
    const ssize_t w = offset < 0 ? ::write(fd, bytes.data() + done, n)
                                 : ::pwrite(fd, bytes.data() + done, n, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, STG_E_WRITEFAULT);
    }
    done += static_cast<std::size_t>(w);
    written += static_cast<std::uint64_t>(w);
  }
  return S_OK;
}

} // namespace

HRESULT WriteFully(int fd, std::span<const std::uint8_t> bytes, std::uint64_t& written) {
  std::size_t done = 0;
  return WriteAll(fd, bytes, -1, written, done);
}

HRESULT WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t& written,
                     std::size_t& done) {
  return WriteAll(fd, bytes, static_cast<std::int64_t>(offset), written, done);
}

} // namespace internal
} // namespace storage
