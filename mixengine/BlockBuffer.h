#pragma once
// Sample buffers of the engine, each starting on a cache line, so that the block loops over
// them run on aligned vectors. [allocated off the audio thread]
#include <cstddef>
#include <new>
#include <vector>

namespace mixengine {

/// Buffers start on this many bytes.
constexpr std::size_t kBlockAlignment = 64;

/// Allocates on kBlockAlignment.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kBlockAlignment}));
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{kBlockAlignment}); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};

/// A block-sized run of samples on an aligned start.
using BlockBuffer = std::vector<float, BlockAllocator<float>>;

/// `samples` rounded up to whole cache lines: buffers laid out one after another at this
/// stride all start aligned.
constexpr std::size_t AlignedSamples(std::size_t samples) {
  constexpr std::size_t perLine = kBlockAlignment / sizeof(float);
  return (samples + perLine - 1) / perLine * perLine;
}

} // namespace mixengine
