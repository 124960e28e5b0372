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

HRESULT WriteFully(int fd, std::span<const std::uint8_t> bytes, std::uint64_t& written) {
  const std::int64_t failAfter = g_failWritesAfter.load();
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    if (failAfter >= 0) {
      const auto limit = static_cast<std::uint64_t>(failAfter);
      if (written >= limit) return STG_E_WRITEFAULT;
      n = static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - written));
    }
    const ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, STG_E_WRITEFAULT);
    }
    done += static_cast<std::size_t>(w);
    written += static_cast<std::uint64_t>(w);
  }
  return S_OK;
}

} // namespace internal
} // namespace storage
