#pragma once
// Real-time blocks: task memory for the long data of player events (meta, lyric, tempo, key,
// meter and system-exclusive events) that queues copy and hand to instruments on the audio
// thread. Blocks come from two fixed pools made when the library loads (4096 blocks of 128
// bytes, 128 of 4 KB), taken and given back without allocating or locking, so the audio thread
// may copy such an event and free the copy. The pools live in the shared library zolm_rt, so a
// block taken in one module may be freed in any other; CoTaskMemFree and CoTaskMemRealloc know
// them, so whoever frees task memory frees these blocks too.

#include <cstddef>

namespace rt {

/// The largest block the pools give.
inline constexpr std::size_t kMaxRealTimeBlock = 4096;

/// A block of at least `bytes` bytes (aligned to 16), or null when `bytes` is 0 or more than
/// kMaxRealTimeBlock or every block of its size is in use. [any thread, real-time safe]
void* TakeRealTimeBlock(std::size_t bytes) noexcept;

/// Gives `block` back to its pool when it is a real-time block and returns true; false (doing
/// nothing) for any other pointer, null included. [any thread, real-time safe]
bool GiveRealTimeBlock(void* block) noexcept;

/// The size of a real-time block, or 0 for any other pointer. [any thread, real-time safe]
std::size_t RealTimeBlockSize(const void* block) noexcept;

} // namespace rt
