#pragma once
// The output of an in-memory page: bytes appended in chunks of 1024 bytes (a larger block gets
// a chunk of its own size), flushed into a first-in first-out queue and read in order. The
// protocol and the page's placeholder handlers write it; the protocol's Read empties it.
// [writer and reader may be different threads]

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace pathwarden {

class CChunkQueue {
 public:
  static constexpr std::size_t kChunkCapacity = 1024;

  /// Copies `size` bytes behind what was appended.
  void Append(const void* bytes, std::size_t size);
  /// The place of the next `size` bytes, to be written by the caller before the next call.
  unsigned char* Reserve(std::size_t size);
  /// Moves the current chunk into the queue; `end` says no more data will come.
  void Flush(bool end);
  /// Copies up to `size` queued bytes into `buffer` in order; the count copied. Used-up
  /// chunks are freed.
  std::size_t Read(void* buffer, std::size_t size);
  /// Whether the writer has finished and every byte has been read.
  bool AtEnd();
  /// The count of bytes appended or reserved so far. [writer thread]
  std::size_t Written() const { return m_written; }

 private:
  struct Chunk {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t length = 0;
  };
  /// Under the lock: moves the first queued chunk to the reader; false when none is queued.
  bool NextChunk();

  std::mutex m_lock;
  Chunk m_current;
  std::size_t m_currentCapacity = 0;
  std::size_t m_written = 0;
  std::deque<Chunk> m_queue;
  Chunk m_reading;
  std::size_t m_readOffset = 0;
  bool m_end = false;
};

} // namespace pathwarden
