#pragma once
// Task-memory helpers for the player records: wide strings and data blocks that one component
// hands to another, which frees them.

#include "platform/com/WinTypes.h"

#include <cstddef>
#include <string_view>

namespace player {

/// A task-allocated block of `bytes` bytes; nullptr when out of memory. [any thread]
void* TaskAlloc(std::size_t bytes);

/// Frees a task-allocated block; nullptr is ignored. [any thread]
void TaskFree(void* block);

/// A task-allocated, zero-terminated copy of `text`; nullptr when out of memory. [any thread]
OLECHAR* TaskStrDup(std::wstring_view text);

} // namespace player
