#include "platform/rt/SlabPool.h"
#include "platform/sys/Sanitizers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <utility>

#if ZOLM_ASAN
#include <sanitizer/asan_interface.h>
#define RT_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define RT_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define RT_POISON(block, size) ((void)(block), (void)(size))
#define RT_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace rt {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = kMaxPooledBlock / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass;

// The head of a slab, at its start; the blocks follow it.
struct alignas(kGranule) Slab {
  SizeClass* owner;
  FreeBlock* freeBlocks = nullptr;  // freed blocks of this slab
  std::size_t bumped = 0;           // blocks handed out from the untouched rest so far
  std::size_t capacity;             // blocks the slab holds
  std::size_t live = 0;             // blocks in use
  Slab* prev = nullptr;             // in the owner's list of slabs with room
  Slab* next = nullptr;
  bool listed = false;
  bool kept = false;                // empty and counted in its class's keptEmpty

  bool HasRoom() const { return freeBlocks || bumped < capacity; }
};

// Blocks of 64 bytes (song events) each fill one cache line.
static_assert(sizeof(Slab) == 64);

Slab* SlabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

std::atomic<std::size_t> g_slabs{0};      // in use or kept resident
std::atomic<std::size_t> g_lazySlabs{0};  // given back lazily, still mapped

// A 2 MB region aligned to 2 MB: a huge page can back it whole.
void* MapSlab() {
  void* raw = ::mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t tail = aligned + kSlabBytes;
  const std::uintptr_t end = start + 2 * kSlabBytes;
  if (tail < end) ::munmap(reinterpret_cast<void*>(tail), end - tail);
  void* slab = reinterpret_cast<void*>(aligned);
  ::madvise(slab, kSlabBytes, MADV_HUGEPAGE);
  g_slabs.fetch_add(1, std::memory_order_relaxed);
  return slab;
}

void UnmapSlab(Slab* slab) {
  RT_UNPOISON(slab, kSlabBytes);
  ::munmap(slab, kSlabBytes);
  g_slabs.fetch_sub(1, std::memory_order_relaxed);
}

// Gives the pages of the emptied `slab` back lazily: until the system needs them they stay
// mapped and a write makes them the pool's again, but once taken they read as zeros, so the
// slab holds nothing from here on, not even its header. False when the system refuses.
bool FreeLazily(Slab* slab) {
  if (::madvise(slab, kSlabBytes, MADV_FREE) != 0) return false;
  RT_POISON(slab, kSlabBytes);
  g_slabs.fetch_sub(1, std::memory_order_relaxed);
  g_lazySlabs.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// A lock held for a few instructions at a time: spinning is cheaper than a mutex call, and a
// waiter that spins long yields its time slice.
class SpinLock {
 public:
  void lock() noexcept {
    for (int spins = 0; m_held.test_and_set(std::memory_order_acquire); ++spins)
      if (spins > 64) std::this_thread::yield();
  }
  void unlock() noexcept { m_held.clear(std::memory_order_release); }

 private:
  std::atomic_flag m_held;
};

struct SizeClass {
  constexpr explicit SizeClass(std::size_t size) : blockSize(size) {}

  SpinLock lock;
  const std::size_t blockSize;
  Slab* withRoom = nullptr;  // slabs that can hand out a block, the newest first
  // Empty slabs kept for the next blocks: against a song that frees and allocates one event
  // over and over, and for the next song, which takes them instead of slabs mapped again (the
  // system zeroes a new slab's 2 MB on first touch).
  std::size_t keptEmpty = 0;
  // Emptied slabs given back lazily, the latest last: the next slab the class needs is the
  // latest of them, whose pages the system is the least likely to have taken. The array is the
  // only record of them, since their own memory may be zeroed at any time.
  std::array<Slab*, kLazilyFreedSlabsPerClass> lazilyFreed{};
  std::size_t lazilyFreedCount = 0;

  // Keeps the emptied `slab`; false when the class keeps enough.
  bool KeepEmpty(Slab* slab) {
    if (keptEmpty == kEmptySlabsKeptPerClass) return false;
    ++keptEmpty;
    slab->kept = true;
    return true;
  }
  // A kept slab hands out a block again.
  void Unkeep(Slab* slab) {
    if (!slab->kept) return;
    slab->kept = false;
    --keptEmpty;
  }

  void Link(Slab* slab) {
    slab->prev = nullptr;
    slab->next = withRoom;
    if (withRoom) withRoom->prev = slab;
    withRoom = slab;
    slab->listed = true;
  }
  void Unlink(Slab* slab) {
    (slab->prev ? slab->prev->next : withRoom) = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
  }

  void* Allocate() {
    std::lock_guard hold(lock);
    return AllocateHeld();
  }

  std::size_t AllocateMany(void** blocks, std::size_t count) {
    std::lock_guard hold(lock);
    std::size_t given = 0;
    while (given < count) {
      // The untouched rest of the newest slab with room is handed out in one run.
      Slab* slab = withRoom;
      if (slab && !slab->freeBlocks) {
        const std::size_t run = std::min(count - given, slab->capacity - slab->bumped);
        auto* next = reinterpret_cast<std::uint8_t*>(slab + 1) + slab->bumped * blockSize;
        RT_UNPOISON(next, run * blockSize);
        for (std::size_t i = 0; i < run; ++i, next += blockSize) blocks[given + i] = next;
        given += run;
        Unkeep(slab);
        slab->bumped += run;
        slab->live += run;
        if (!slab->HasRoom()) Unlink(slab);
        continue;
      }
      if (!(blocks[given] = AllocateHeld())) break;
      ++given;
    }
    return given;
  }

  // A slab given back lazily, or else a new one, its header written and all its blocks
  // untouched; null when memory runs out.
  Slab* StartSlab() {
    void* memory;
    if (lazilyFreedCount != 0) {
      memory = lazilyFreed[--lazilyFreedCount];
      g_lazySlabs.fetch_sub(1, std::memory_order_relaxed);
      g_slabs.fetch_add(1, std::memory_order_relaxed);
      RT_UNPOISON(memory, sizeof(Slab));
    } else if (!(memory = MapSlab())) {
      return nullptr;
    }
    auto* slab = new (memory) Slab{this, nullptr, 0, (kSlabBytes - sizeof(Slab)) / blockSize};
    RT_POISON(slab + 1, kSlabBytes - sizeof(Slab));
    Link(slab);
    return slab;
  }

  // Gives the emptied, unlinked `slab` back: lazily while the class holds fewer than
  // kLazilyFreedSlabsPerClass such slabs, else unmapped at once.
  void Release(Slab* slab) {
    if (lazilyFreedCount < lazilyFreed.size() && FreeLazily(slab)) {
      lazilyFreed[lazilyFreedCount++] = slab;
      return;
    }
    UnmapSlab(slab);
  }

  // A block, with the lock held.
  void* AllocateHeld() {
    Slab* slab = withRoom;
    if (!slab && !(slab = StartSlab())) return nullptr;
    void* block;
    if (FreeBlock* free = slab->freeBlocks) {
      RT_UNPOISON(free, blockSize);
      slab->freeBlocks = free->next;
      block = free;
    } else {
      block = reinterpret_cast<std::uint8_t*>(slab + 1) + slab->bumped++ * blockSize;
      RT_UNPOISON(block, blockSize);
    }
    Unkeep(slab);
    ++slab->live;
    if (!slab->HasRoom()) Unlink(slab);
    return block;
  }

  void Free(void* block) {
    Slab* slab = SlabOf(block);
    std::lock_guard hold(lock);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = slab->freeBlocks;  // a block freed twice is poisoned here: reported
    slab->freeBlocks = free;
    RT_POISON(block, blockSize);
    --slab->live;
    if (!slab->listed) Link(slab);
    if (slab->live != 0) return;
    if (!KeepEmpty(slab)) {
      Unlink(slab);
      Release(slab);
      return;
    }
    // The kept slab starts over from its start: the next blocks come in one run of adjacent
    // memory instead of one by one from a free list scattered over the slab.
    slab->freeBlocks = nullptr;
    slab->bumped = 0;
  }
};

// Built before any code runs and trivially destroyed, so events of static objects may be
// allocated and freed at any time.
template <std::size_t... I>
constexpr std::array<SizeClass, sizeof...(I)> MakeClasses(std::index_sequence<I...>) {
  return {SizeClass((I + 1) * kGranule)...};
}
constinit std::array<SizeClass, kClassCount> g_classes =
    MakeClasses(std::make_index_sequence<kClassCount>{});

std::size_t ClassIndex(std::size_t size) { return (size ? size - 1 : 0) / kGranule; }

} // namespace

void* AllocatePooled(std::size_t size) noexcept {
  if (size > kMaxPooledBlock) return ::operator new(size, std::nothrow);
  return g_classes[ClassIndex(size)].Allocate();
}

void FreePooled(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kMaxPooledBlock) return ::operator delete(block);
  g_classes[ClassIndex(size)].Free(block);
}

std::size_t AllocatePooledObjects(std::size_t size, void** blocks, std::size_t count) noexcept {
  if (!kPoolEnabled || size > kMaxPooledBlock) {
    std::size_t given = 0;
    while (given < count && (blocks[given] = ::operator new(size, std::nothrow))) ++given;
    return given;
  }
  return g_classes[ClassIndex(size)].AllocateMany(blocks, count);
}

std::size_t PooledSlabCount() noexcept { return g_slabs.load(std::memory_order_relaxed); }

std::size_t LazilyFreedSlabCount() noexcept { return g_lazySlabs.load(std::memory_order_relaxed); }

void* Pooled::operator new(std::size_t size) {
  void* block = Pooled::operator new(size, std::nothrow);
  if (!block) throw std::bad_alloc();
  return block;
}

void* Pooled::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if constexpr (kPoolEnabled) return AllocatePooled(size);
  return ::operator new(size, std::nothrow);
}

void Pooled::operator delete(void* block, std::size_t size) noexcept {
  if constexpr (kPoolEnabled) return FreePooled(block, size);
  ::operator delete(block);
}

} // namespace rt
