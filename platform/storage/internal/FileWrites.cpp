/*
 * Forwards both kinds of write to core::WriteFully and turns its errno into a storage result.
 */
#include "platform/storage/internal/FileWrites.h"

#include "platform/storage/core/DiskWrites.h"
#include "platform/storage/internal/ErrnoResult.h"

namespace storage::internal {

namespace {
// Zero means success; ENOSPC becomes STG_E_MEDIUMFULL, and an errno FromErrno does not list
// becomes STG_E_WRITEFAULT.
HRESULT FromWriteError(int error) { return error == 0 ? S_OK : FromErrno(error, STG_E_WRITEFAULT); }
} // namespace

HRESULT WriteFully(int fd, std::span<const std::uint8_t> bytes, std::uint64_t& written) {
  std::size_t done = 0;
  // The -1 stands for the descriptor's own position.
  return FromWriteError(core::WriteFully(fd, bytes, -1, written, done));
}

HRESULT WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t& written,
                     std::size_t& done) {
  return FromWriteError(core::WriteFully(fd, bytes, static_cast<std::int64_t>(offset), written, done));
}

} // namespace storage::internal
