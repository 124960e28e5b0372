#pragma once
// Writing to a file descriptor in full, with the test fault of storage::testing::FailWritesAfter
// (a full disk after so many bytes of one file).

#include "platform/com/HResult.h"

#include <cstdint>
#include <span>

namespace storage::internal {

/// Writes all of `bytes` at the descriptor's position. `written` counts the bytes this file got
/// so far (for the test fault) and grows by what was written. S_OK, or the STG_E_* code of the
/// failure (STG_E_WRITEFAULT for the test fault). [any thread]
HRESULT WriteFully(int fd, std::span<const std::uint8_t> bytes, std::uint64_t& written);

/// The same at `offset` (pwrite; the descriptor's position stays). `done` receives how many of
/// `bytes` were written, also on failure. [any thread]
HRESULT WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t& written,
                     std::size_t& done);

} // namespace storage::internal
