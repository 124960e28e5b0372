/*
 * Moves bytes between callers and an IStream through a fixed buffer. The sink passes a block on
 * when more data meets a full buffer, so the last bytes reach the stream only through Flush. The
 * source refills once its buffer is drained, and Finish hands back what was read ahead.
 */
#include "platform/archive/StreamBytes.h"

#include <algorithm>
#include <cstring>

namespace archive {

bool StreamSink::Write(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    if (m_used == m_buffer.size() && !Flush()) return false;
    const std::size_t n = std::min(size, m_buffer.size() - m_used);
    std::memcpy(m_buffer.data() + m_used, p, n);
    m_used += n;
    p += n;
    size -= n;
  }
  return true;
}

bool StreamSink::Flush() {
  if (m_used == 0) return true;
  ULONG written = 0;
  const HRESULT hr = m_stream->Write(m_buffer.data(), static_cast<ULONG>(m_used), &written);
  if (FAILED(hr) || written != m_used) {
    // A stream may report success yet take fewer bytes; that counts as a full medium.
    m_error = FAILED(hr) ? hr : STG_E_MEDIUMFULL;
    return false;
  }
  m_used = 0;
  return true;
}

StreamSource::StreamSource(IStream* stream) : m_stream(stream) {
  STATSTG stat;
  ULONGLONG position = 0;
  // If either call fails, or the position is at or past the end, the source stays empty.
  if (SUCCEEDED(m_stream->Stat(&stat, STATFLAG_NONAME)) &&
      SUCCEEDED(m_stream->Seek(0, STREAM_SEEK_CUR, &position)) && position < stat.cbSize) {
    m_streamLeft = stat.cbSize - position;
  }
}

std::size_t StreamSource::Read(void* data, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    if (m_next == m_filled) {
      if (m_streamLeft == 0) break;
      const ULONG want = static_cast<ULONG>(std::min<std::uint64_t>(m_buffer.size(), m_streamLeft));
      ULONG got = 0;
      if (FAILED(m_stream->Read(m_buffer.data(), want, &got)) || got == 0) {
        m_streamLeft = 0; // a failing stream ends here; the archive reports the shortfall
        break;
      }
      m_next = 0;
      m_filled = got;
      m_streamLeft -= std::min<std::uint64_t>(got, m_streamLeft);
    }
    const std::size_t n = std::min(size - done, m_filled - m_next);
    std::memcpy(p + done, m_buffer.data() + m_next, n);
    m_next += n;
    done += n;
  }
  return done;
}

void StreamSource::Finish() {
  if (m_filled > m_next) {
    // With 4096 bytes buffered and 100 used, this seeks back 3996. The cast comes before the minus
    // because the difference is unsigned. Adding the same amount to `m_streamLeft` keeps Remaining
    // unchanged.
    m_stream->Seek(-static_cast<LONGLONG>(m_filled - m_next), STREAM_SEEK_CUR, nullptr);
    m_streamLeft += m_filled - m_next;
  }
  m_next = m_filled = 0;
}

} // namespace archive
