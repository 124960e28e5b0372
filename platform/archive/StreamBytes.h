#pragma once
// Byte sink and source over an IStream, buffered in 4096-byte blocks as the framework's
// archive over a stream is. The archive's Close() flushes the sink or, for the source, seeks
// the stream back over bytes read ahead, so the stream's seek pointer ends right after the
// archived data.

#include "platform/archive/ByteSink.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <array>
#include <cstdint>

namespace archive {

/// Writes to an IStream at its seek pointer. [one thread at a time]
class StreamSink final : public ByteSink {
 public:
  /// Holds a reference to `stream` (not null).
  explicit StreamSink(IStream* stream) : m_stream(stream) {}
  bool Write(const void* data, std::size_t size) override;
  bool Flush() override;
  /// The failure code of the stream's last failed Write, S_OK if none.
  HRESULT LastError() const { return m_error; }

 private:
  com::ComPtr<IStream> m_stream;
  std::array<std::uint8_t, 4096> m_buffer{};
  std::size_t m_used = 0;
  HRESULT m_error = S_OK;
};

/// Reads from an IStream from its seek pointer up to its end (the size that Stat reports when
/// the source is made). [one thread at a time]
class StreamSource final : public ByteSource {
 public:
  /// Holds a reference to `stream` (not null).
  explicit StreamSource(IStream* stream);
  std::size_t Read(void* data, std::size_t size) override;
  std::uint64_t Remaining() const override { return m_streamLeft + (m_filled - m_next); }
  void Finish() override;

 private:
  com::ComPtr<IStream> m_stream;
  std::array<std::uint8_t, 4096> m_buffer{};
  std::size_t m_next = 0;
  std::size_t m_filled = 0;
  std::uint64_t m_streamLeft = 0; ///< bytes in the stream after what was buffered
};

} // namespace archive
