#pragma once
// Reads a large package member ahead on a thread of its own, in chunks of 32768 bytes with at
// most 16 of them (512 KiB) buffered, and tells its owner about every batch of new bytes, the
// first chunk at once so that the page starts to render early; a source that fails part-way
// is reported to the owner, so a reader waiting for the next bytes learns of it.

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pathwarden {

/// Told by the read-ahead thread that `count` more bytes can be read (E_ABORT stops the
/// thread), or that the source failed before its end: no more bytes will come and Read fails
/// once the buffered ones are taken. [read-ahead thread]
class ReadAheadOwner {
 public:
  virtual HRESULT ReportDataAvailable(ULONG count) = 0;
  virtual void ReportReadFailure() = 0;

 protected:
  ~ReadAheadOwner() = default;
};

class CNerbFileBuffer {
 public:
  static constexpr std::size_t kChunkSize = 32768;
  static constexpr std::size_t kMaxChunks = 16;

  /// Takes a reference to `source`, sizes itself from its Stat and starts the thread.
  CNerbFileBuffer(ReadAheadOwner* owner, IStream* source);
  /// Stops and awaits the thread. Never called on the read-ahead thread.
  ~CNerbFileBuffer();
  CNerbFileBuffer(const CNerbFileBuffer&) = delete;
  CNerbFileBuffer& operator=(const CNerbFileBuffer&) = delete;

  /// The source's size (low 32 bits).
  ULONG TotalSize() const { return m_totalSize; }
  /// Copies buffered bytes in order. E_PENDING with nothing buffered before the end; S_OK with
  /// 0 bytes at the end; E_FAIL without a source or when the source ended early. [any thread]
  HRESULT Read(void* buffer, ULONG size, ULONG* read);

 private:
  struct Chunk {
    std::vector<unsigned char> bytes;
    std::size_t length = 0;
    std::size_t offset = 0;
  };
  void ReadAhead();
  /// No more bytes will be read from the source.
  void MarkFinished();
  /// Fills free chunks from the source; false at a read failure or the end of the source.
  bool FillChunks(bool firstBatch, ULONG& filled);

  ReadAheadOwner* m_owner;
  com::ComPtr<IStream> m_source;
  ULONG m_totalSize = 0;
  ULONG m_bytesRead = 0;  // written under m_queueLock
  std::mutex m_queueLock;
  std::condition_variable m_changed;  // consumed or stopped
  std::deque<Chunk> m_free;
  std::deque<Chunk> m_filled;
  bool m_finished = false;
  bool m_stop = false;
  std::mutex m_ownerLock;
  std::thread m_thread;
};

} // namespace pathwarden
