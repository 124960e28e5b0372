#include "content/pathwarden/CChunkQueue.h"

#include <algorithm>
#include <cstring>

namespace pathwarden {

void CChunkQueue::Append(const void* bytes, std::size_t size) {
  if (size == 0) return;
  std::memcpy(Reserve(size), bytes, size);
}

unsigned char* CChunkQueue::Reserve(std::size_t size) {
  if (!m_current.bytes || m_current.length + size > m_currentCapacity) {
    Flush(false);
    m_currentCapacity = std::max(kChunkCapacity, size);
    m_current.bytes = std::make_unique<unsigned char[]>(m_currentCapacity);
    m_current.length = 0;
  }
  unsigned char* place = m_current.bytes.get() + m_current.length;
  m_current.length += size;
  m_written += size;
  return place;
}

void CChunkQueue::Flush(bool end) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_current.bytes && m_current.length > 0) m_queue.push_back(std::move(m_current));
  m_current = {};
  m_currentCapacity = 0;
  m_end = end;
}

bool CChunkQueue::NextChunk() {
  if (m_queue.empty()) return false;
  m_reading = std::move(m_queue.front());
  m_queue.pop_front();
  m_readOffset = 0;
  return true;
}

std::size_t CChunkQueue::Read(void* buffer, std::size_t size) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t copied = 0;
  while (copied < size) {
    if (m_readOffset == m_reading.length) {
      m_reading = {};
      m_readOffset = 0;
      if (!NextChunk()) break;
    }
    const std::size_t n = std::min(size - copied, m_reading.length - m_readOffset);
    std::memcpy(out + copied, m_reading.bytes.get() + m_readOffset, n);
    m_readOffset += n;
    copied += n;
  }
  return copied;
}

bool CChunkQueue::AtEnd() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_end && m_queue.empty() && m_readOffset == m_reading.length;
}

} // namespace pathwarden
