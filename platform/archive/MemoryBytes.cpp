/*
 * Appends written bytes to a vector, and serves reads by copying from a span and advancing a
 * position.
 */
#include "platform/archive/MemoryBytes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace archive {

bool MemorySink::Write(const void* data, std::size_t size) {
  try {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::size_t MemorySource::Read(void* data, std::size_t size) {
  // The end shows as a short count: with 3 bytes left, a request for 8 returns 3.
  const std::size_t n = std::min(size, m_bytes.size() - m_position);
  if (n > 0) std::memcpy(data, m_bytes.data() + m_position, n);
  m_position += n;
  return n;
}

} // namespace archive
