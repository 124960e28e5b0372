#pragma once
// ClipWorkBuffers: the two work buffers that every clip of a renderer shares in
// CWaveFile::Render (file data; converted or staged samples), each 80 bytes per frame of the
// longest render. They are not filled when allocated: a render writes what it reads first,
// and the system maps a page only when a render reaches it, so the buffers cost their process
// only the pages its clips use.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace audiofiles {

class ClipWorkBuffers {
 public:
  /// Bytes per frame of the longest render that each buffer holds.
  static constexpr std::size_t kBytesPerFrame = 80;

  /// Allocates both buffers for renders of up to `frames` frames (0 releases them). Throws
  /// std::bad_alloc, leaving them released. [not while a render uses them]
  void Allocate(std::size_t frames) {
    Release();
    if (frames == 0) return;
    m_work1 = std::make_unique_for_overwrite<std::uint8_t[]>(frames * kBytesPerFrame);
    m_work2 = std::make_unique_for_overwrite<std::uint8_t[]>(frames * kBytesPerFrame);
  }
  /// Frees both buffers. [not while a render uses them]
  void Release() {
    m_work1.reset();
    m_work2.reset();
  }
  /// Whether the buffers are allocated.
  bool Allocated() const { return m_work2 != nullptr; }
  /// The first buffer (file data), or null. [any thread]
  std::uint8_t* Work1() const { return m_work1.get(); }
  /// The second buffer (converted or staged samples), or null. [any thread]
  std::uint8_t* Work2() const { return m_work2.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> m_work1;
  std::unique_ptr<std::uint8_t[]> m_work2;
};

} // namespace audiofiles
