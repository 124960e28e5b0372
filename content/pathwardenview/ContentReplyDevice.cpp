/*
 * Queues bytes from the protocol side in one buffer and lets the reader advance a position through
 * it, both under m_lock. Signals go out only after the lock is released, because a directly
 * connected slot that reads would take the same non-recursive mutex again. The end states are
 * flags, which readData turns into its return value once the buffer is drained.
 */
#include "content/pathwardenview/ContentReplyDevice.h"

#include <cstring>
#include <utility>

namespace pathwardenview {

ContentReplyDevice::ContentReplyDevice() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

void ContentReplyDevice::Append(const char* bytes, qsizetype size) {
  if (size <= 0) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Read bytes are dropped once they are half the buffer, so a long transfer stays small.
    if (m_readPosition > 0 && m_readPosition >= m_bytes.size() / 2) {
      // With 10 bytes held and 6 read, 6 >= 5 holds: 4 bytes stay and the position returns to 0.
      m_bytes.remove(0, m_readPosition);
      m_readPosition = 0;
    }
    m_bytes.append(bytes, size);
  }
  emit readyRead();
}

void ContentReplyDevice::Finish() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (std::exchange(m_finished, true)) return;
  }
  emit readyRead();
  emit readChannelFinished();
}

void ContentReplyDevice::Fail() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_finished) return;
    m_failed = true;
  }
  emit readyRead();
}

void ContentReplyDevice::ReplaceAndFinish(QByteArray bytes) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bytes = std::move(bytes);
    m_readPosition = 0;
  }
  Finish();
}

QByteArray ContentReplyDevice::Pending() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bytes.mid(m_readPosition);
}

qint64 ContentReplyDevice::bytesAvailable() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bytes.size() - m_readPosition + QIODevice::bytesAvailable();
}

bool ContentReplyDevice::atEnd() const {
  std::lock_guard<std::mutex> guard(m_lock);
  // Fail alone does not make this true, since it leaves m_finished unset.
  return m_finished && m_readPosition == m_bytes.size();
}

qint64 ContentReplyDevice::readData(char* data, qint64 maxSize) {
  std::lock_guard<std::mutex> guard(m_lock);
  const qint64 available = m_bytes.size() - m_readPosition;
  // 0 means nothing yet, so the reader waits for readyRead; -1 means nothing will follow.
  if (available == 0) return m_finished || m_failed ? -1 : 0;
  const qint64 count = std::min(available, maxSize);
  std::memcpy(data, m_bytes.constData() + m_readPosition, std::size_t(count));
  m_readPosition += count;
  return count;
}

} // namespace pathwardenview
