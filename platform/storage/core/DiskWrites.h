#pragma once
// Writing to and flushing a file descriptor in full, with the test faults of a full disk after
// so many bytes of one file and of a flush that fails.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace storage {

namespace core {

/// Writes all of `bytes` at `offset`, or at the descriptor's position when `offset` is negative
/// (the position then stays). `written` counts the bytes this file got so far (for the test
/// fault) and grows by what was written; `done` receives how many of `bytes` were written, also
/// on failure. 0, or the errno of the failure (EIO for the test fault). [any thread]
int WriteFully(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset, std::uint64_t& written,
               std::size_t& done);

/// Flushes the file's data to disk (fsync). 0, or the errno of the failure (EIO for the test
/// fault). [any thread]
int SyncFile(int fd);

/// Starts writing the file's dirty pages to disk without waiting for them (best effort: a
/// failure shows at the flush that follows). Files whose write-back was started together are
/// then flushed with their waits for the disk overlapping (on a journalled file system their
/// allocations also commit together), where a flush of each in turn waits once per file.
/// [any thread]
void StartWriteBack(int fd);

/// Flushes the file at `path` to disk. 0, or the errno of opening or flushing it. [any thread]
int SyncFileAt(const std::filesystem::path& path);

/// Makes the renames and links in the folder of `path` durable (best effort: a folder that
/// cannot be opened or flushed is left as it is). [any thread]
void SyncFolderOf(const std::filesystem::path& path);

} // namespace core

namespace testing {
/// Makes the writes of pending files (and so whole-file saves, commits of file roots and writes
/// of file streams) fail after `bytes` bytes of one file are written (a full disk half-way
/// through a save); -1 turns it off.
void FailWritesAfter(std::int64_t bytes);
/// While on, every flush of a file to disk fails as a failing disk's does.
void FailSyncs(bool on);
} // namespace testing

} // namespace storage
