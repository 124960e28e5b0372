#include "content/pathwarden/CNerbFileBuffer.h"

#include "content/pathwarden/ProtocolSink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>

namespace pathwarden {
namespace {

/// Below-normal priority for the calling thread: the nice value of the thread goes up a step.
void LowerThreadPriority() {
  sched_param parameters{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
}

} // namespace

CNerbFileBuffer::CNerbFileBuffer(ReadAheadOwner* owner, IStream* source) : m_owner(owner), m_source(source) {
  STATSTG status{};
  if (m_source && SUCCEEDED(m_source->Stat(&status, STATFLAG_NONAME)))
    m_totalSize = static_cast<ULONG>(status.cbSize & 0xFFFFFFFFu);
  const std::size_t chunks = std::min(kMaxChunks, (m_totalSize + kChunkSize - 1) / kChunkSize);
  for (std::size_t i = 0; i < chunks; ++i) m_free.push_back(Chunk{std::vector<unsigned char>(kChunkSize)});
  m_thread = std::thread([this] { ReadAhead(); });
}

CNerbFileBuffer::~CNerbFileBuffer() {
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_stop = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool CNerbFileBuffer::FillChunks(bool firstBatch, ULONG& filled) {
  std::lock_guard<std::mutex> guard(m_queueLock);
  while (!m_free.empty() && m_bytesRead < m_totalSize && !m_stop) {
    Chunk chunk = std::move(m_free.front());
    m_free.pop_front();
    ULONG got = 0;
    const ULONG wanted = static_cast<ULONG>(std::min<std::size_t>(kChunkSize, m_totalSize - m_bytesRead));
    const HRESULT hr = m_source->Read(chunk.bytes.data(), wanted, &got);
    if (FAILED(hr) || got == 0) {
      m_free.push_front(std::move(chunk));
      return false;
    }
    chunk.length = got;
    chunk.offset = 0;
    m_filled.push_back(std::move(chunk));
    m_bytesRead += got;
    filled += got;
    if (firstBatch) break;
  }
  return true;
}

void CNerbFileBuffer::ReadAhead() {
  LowerThreadPriority();
  bool first = true;
  bool failed = !m_source;
  while (!failed && m_bytesRead < m_totalSize) {
    {
      std::unique_lock<std::mutex> lock(m_queueLock);
      while (m_free.empty() && !m_stop) m_changed.wait_for(lock, std::chrono::milliseconds(100));
      if (m_stop) break;
    }
    ULONG filled = 0;
    failed = !FillChunks(first, filled);
    first = false;
    // A failed source is over before its last bytes are announced: a reader that takes them
    // then finds the end and the failure instead of waiting for more.
    if (failed) MarkFinished();
    if (filled > 0) {
      std::lock_guard<std::mutex> guard(m_ownerLock);
      if (m_owner->ReportDataAvailable(filled) == E_ABORT) break;
    }
    if (failed) {
      std::lock_guard<std::mutex> guard(m_ownerLock);
      m_owner->ReportReadFailure();
    }
  }
  MarkFinished();
}

void CNerbFileBuffer::MarkFinished() {
  std::lock_guard<std::mutex> guard(m_queueLock);
  m_finished = true;
}

HRESULT CNerbFileBuffer::Read(void* buffer, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (!m_source) return E_FAIL;
  std::unique_lock<std::mutex> lock(m_queueLock);
  if (m_filled.empty() && !m_finished) return E_PENDING;
  // A source that ended early: the reader learns it instead of waiting for bytes forever.
  if (m_filled.empty() && m_bytesRead < m_totalSize) return E_FAIL;
  auto* out = static_cast<unsigned char*>(buffer);
  ULONG copied = 0;
  while (copied < size && !m_filled.empty()) {
    Chunk& chunk = m_filled.front();
    const std::size_t n = std::min<std::size_t>(size - copied, chunk.length - chunk.offset);
    std::memcpy(out + copied, chunk.bytes.data() + chunk.offset, n);
    chunk.offset += n;
    copied += static_cast<ULONG>(n);
    if (chunk.offset == chunk.length) {
      m_free.push_back(std::move(chunk));
      m_filled.pop_front();
    }
  }
  lock.unlock();
  m_changed.notify_all();
  if (read) *read = copied;
  return S_OK;
}

} // namespace pathwarden
