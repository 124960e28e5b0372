#pragma once
// A pool of small blocks for types allocated in large numbers: song events and the slots of
// song lists come from it. A song holds one event and one list slot per event, a million of
// each for a large file: taken one by one from the heap they cost most of an import (a heap
// call each, and a page fault for every few dozen). The pool carves blocks of one size class
// out of 2 MB slabs (huge pages where the system gives them) and keeps freed blocks for the
// next allocation of their class. A slab whose blocks are all free goes back to the system, so
// closing a song gives its memory back, except for a few kept for the next song: a slab mapped
// again costs the system's zeroing of its 2 MB on first touch, a tenth of a large import's time.
// Beyond those few an emptied slab is given back lazily: the system may take its pages whenever
// it needs memory, and until it does the next song's blocks come from them without a fault.
//
// Every block finds its slab from its address, so any thread may free any block, events may
// move between songs, undo records and the clipboard, and nothing has to know which song
// allocated an event. Each size class has its own lock, held only for a few instructions.
//
// Under AddressSanitizer the classes that allocate from the pool (CSongEvent, list slots) use
// the ordinary heap instead, so that leaks, use after free and double frees of events are
// reported with their stacks; the pool itself still runs in its own tests there, its free
// blocks poisoned.

#include <cstddef>
#include <new>

namespace rt {

/// Blocks up to this size come from the pool; larger ones from the heap.
inline constexpr std::size_t kMaxPooledBlock = 128;

/// Bytes of a slab (one huge page); every slab is aligned to its size.
inline constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

/// Empty slabs a size class keeps resident for reuse. A song of a hundred thousand events
/// holds two slabs of events and two of list slots.
inline constexpr std::size_t kEmptySlabsKeptPerClass = 2;

/// Further empty slabs a size class gives back lazily (the system takes their pages only when
/// it needs memory) and reuses before it maps new ones; more are unmapped. 64 MB of one class
/// hold a song of a million events.
inline constexpr std::size_t kLazilyFreedSlabsPerClass = 32;

/// A block of `size` bytes (aligned to 16), or null when memory runs out. [any thread]
void* AllocatePooled(std::size_t size) noexcept;

/// Gives back a block from AllocatePooled with the same `size`. Null is ignored. [any thread]
void FreePooled(void* block, std::size_t size) noexcept;

/// True when the classes that inherit Pooled allocate from the pool (false under
/// AddressSanitizer).
constexpr bool kPoolEnabled =
#if defined(__SANITIZE_ADDRESS__)
    false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

/// Fills `blocks` with up to `count` blocks of `size` bytes (at most kMaxPooledBlock), taken
/// under one hold of the size class's lock, as Pooled would take them one by one (the heap
/// under AddressSanitizer): each is given back with Pooled::operator delete or, once an object
/// of that size lives in it, by deleting the object. Returns how many it gave: fewer than
/// `count` only when memory runs out. For readers that build many objects at once. [any thread]
std::size_t AllocatePooledObjects(std::size_t size, void** blocks, std::size_t count) noexcept;

/// Slabs the pool holds from the system now: those with blocks in use and the empty ones kept
/// resident, not those given back lazily (for tests and benchmarks). [any thread]
std::size_t PooledSlabCount() noexcept;

/// Empty slabs given back lazily that the pool may still reuse, whether or not the system has
/// taken their pages yet (for tests and benchmarks). [any thread]
std::size_t LazilyFreedSlabCount() noexcept;

/// Class-level allocation for types allocated in large numbers: inherit it to take
/// the type's objects from the pool (or the heap under AddressSanitizer).
struct Pooled {
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, std::size_t size) noexcept;
};

} // namespace rt
