/*
 * Loops raw write calls until a whole buffer has been handed over, and wraps the flushing of files
 * and folders, reporting failures as errno values. Two process-wide atomics let tests stage a full
 * disk or a failing flush: WriteFully reads one and SyncFile the other. SyncFileAt flushes through
 * SyncFile and so meets the same fault, while SyncFolderOf calls fsync directly.
 */
#include "platform/storage/core/DiskWrites.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace storage {

namespace {
std::atomic<std::int64_t> g_failWritesAfter{-1};
std::atomic<bool> g_failSyncs{false};
} // namespace

namespace testing {
void FailWritesAfter(std::int64_t bytes) { g_failWritesAfter.store(bytes); }
void FailSyncs(bool on) { g_failSyncs.store(on); }
} // namespace testing

namespace core {

int WriteFully(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset, std::uint64_t& written,
               std::size_t& done) {
  // Read once, so a test changing the limit in mid-call affects the next call, not this one.
  const std::int64_t failAfter = g_failWritesAfter.load();
  done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    if (failAfter >= 0) {
      const auto limit = static_cast<std::uint64_t>(failAfter);
      if (written >= limit) return EIO;
      // With a limit of 100 and `written` at 60, a 50-byte buffer is cut to 40; the next pass
      // finds the limit reached and returns EIO with `done` at 40.
      n = static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - written));
    }
    const ssize_t w = offset < 0 ? ::write(fd, bytes.data() + done, n)
                                 : ::pwrite(fd, bytes.data() + done, n, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (w < 0) {
      // A signal came before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(w);
    written += static_cast<std::uint64_t>(w);
  }
  return 0;
}

int SyncFile(int fd) {
  if (g_failSyncs.load()) return EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

void StartWriteBack(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

int SyncFileAt(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = SyncFile(fd);
  ::close(fd);
  return error;
}

void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

} // namespace core
} // namespace storage
