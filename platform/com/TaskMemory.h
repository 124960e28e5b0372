#pragma once
// Task memory: the allocator for strings and buffers that one component hands to another, which
// frees them. CoTaskMemAlloc's blocks are the C heap, so they may be freed in any module (or with
// free()); CoTaskMemFree also frees the real-time blocks that event queues hand out.

#include "platform/com/WinTypes.h"

#include <cstddef>
#include <string_view>

/// Allocates `bytes` bytes (aligned for any type); nullptr when out of memory. A request of 0
/// bytes returns a unique, freeable block. [any thread]
void* CoTaskMemAlloc(std::size_t bytes);

/// Resizes a block from CoTaskMemAlloc (nullptr: allocates). Returns the moved block, or
/// nullptr when out of memory, in which case the old block stays valid and unchanged.
/// [any thread]
void* CoTaskMemRealloc(void* block, std::size_t bytes);

/// Frees a block from CoTaskMemAlloc or CoTaskMemRealloc, or a real-time block
/// (platform/rt/RealTimeBlocks.h, given back without locking); nullptr is ignored. [any thread]
void CoTaskMemFree(void* block);

namespace com {

/// A terminated copy of `text` in task memory, for a string handed to another component;
/// nullptr when out of memory. [any thread]
LPOLESTR TaskMemString(std::wstring_view text);

} // namespace com
