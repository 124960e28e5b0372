/*
 * Bytes go in at m_write, and the storage grows when the room up to m_limit is too small.
 */
#include "content/library/GrowableByteBuffer.h"

#include <cstring>

namespace library {

void GrowableByteBuffer::Append(const void* bytes, std::size_t size) {
  // With capacity and limit 4 and 3 bytes used, appending 2 finds room for 1 and reserves exactly
  // 5.
  if (m_limit - m_write < size) {
    Reserve(m_write + size);
  }
  if (size > 0) {
    std::memcpy(m_storage.data() + m_write, bytes, size);
  }
  m_write += size;
}

void GrowableByteBuffer::Reserve(std::size_t size) {
  if (m_storage.size() < size) {
    m_storage.resize(size);
  }
  m_limit = size;
}

void GrowableByteBuffer::Reset() {
  m_read = 0;
  m_write = 0;
  m_limit = m_storage.size();
}

std::string GrowableByteBuffer::TerminatedText() {
  if (m_write == m_storage.size()) {
    Reserve(m_storage.size() + 1);
  }
  m_storage[m_write] = 0;
  const char* text = reinterpret_cast<const char*>(m_storage.data());
  return std::string(text, ::strnlen(text, m_write));
}

} // namespace library
