/*
 * Collects small writes in a fixed buffer and passes them to the file descriptor when the next one
 * does not fit. The first write error sets m_failed, after which Write and Flush refuse further
 * work. Finish has to be called to learn whether the data reached the disk, since the destructor
 * just closes.
 */
#include "content/library/internal/DurableFileSink.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <unistd.h>

namespace library::internal {

DurableFileSink::DurableFileSink(const std::string& path)
    : m_buffer(new (std::nothrow) unsigned char[kBufferBytes]) {
  // Without its buffer the sink opens nothing: it is then one whose file could not be opened.
  if (m_buffer) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
}

DurableFileSink::~DurableFileSink() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
}

bool DurableFileSink::WriteOut(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (!m_failed && done < size) {
    const ssize_t written = ::write(m_fd, bytes + done, size - done);
    if (written < 0) {
      // An interrupted write is tried again from the same offset; a short write continues after
      // the bytes already taken.
      m_failed = errno != EINTR;
    } else {
      done += static_cast<std::size_t>(written);
    }
  }
  return !m_failed;
}

bool DurableFileSink::Write(const void* data, std::size_t size) {
  if (m_fd < 0 || m_failed) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  if (size <= kBufferBytes - m_used) {
    std::memcpy(m_buffer.get() + m_used, data, size);
    m_used += size;
    return true;
  }
  if (!Flush()) {
    return false;
  }
  // A block of 256 KiB or more skips the buffer, after Flush has written the earlier bytes to keep
  // the order.
  if (size >= kBufferBytes) {
    return WriteOut(data, size);
  }
  std::memcpy(m_buffer.get(), data, size);
  m_used = size;
  return true;
}

bool DurableFileSink::Flush() {
  if (m_fd < 0 || m_failed) {
    return false;
  }
  const std::size_t used = m_used;
  m_used = 0;
  return WriteOut(m_buffer.get(), used);
}

bool DurableFileSink::Finish() {
  bool ok = Flush();
  if (m_fd >= 0) {
    // The call stands before `&& ok` so that it runs even after a failed flush.
    ok = ::fsync(m_fd) == 0 && ok;
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
  }
  return ok;
}

} // namespace library::internal
