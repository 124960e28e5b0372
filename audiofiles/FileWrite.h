#pragma once
// Whole writes to a descriptor, retried on interruption.

#include <cstddef>
#include <cstdint>

namespace audiofiles {

/// Writes all `bytes` at the descriptor's position; false on any failure.
bool WriteAll(int fd, const void* data, std::size_t bytes);
/// Writes all `bytes` at `offset` without moving the position; false on any failure.
bool WriteAllAt(int fd, const void* data, std::size_t bytes, std::uint64_t offset);

} // namespace audiofiles
