/*
 * Keeps a byte ring that Open sizes and fills with silence, Write fills and Read copies out of.
 * Both copies take the offset modulo the ring size and split at its end.
 */
#include "platform/audio/RingPlayback.h"

#include <algorithm>
#include <cstring>

namespace audio {

bool RingPlayback::Open(const PcmFormat& format, std::uint32_t ringBytes) {
  if (format.channels < 1 || format.bytesPerSample < 1 || format.rate < 1 || ringBytes == 0 ||
      ringBytes % format.BytesPerFrame() != 0)
    return false;
  m_format = format;
  // 8-bit samples are unsigned, so their silence is 0x80; wider ones are signed and rest at 0.
  m_ring.assign(ringBytes, format.bytesPerSample == 1 ? 0x80 : 0);
  if (OpenDevice()) return true;
  m_ring.clear();
  return false;
}

void RingPlayback::Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) {
  const std::uint32_t size = RingBytes();
  if (size == 0) return;
  const auto* from = static_cast<const std::uint8_t*>(data);
  offsetBytes %= size;
  bytes = std::min(bytes, size);
  // In a 4000-byte ring, 400 bytes at offset 3800 split into 200 and 200; without a wrap the
  // second copy is 0 bytes long.
  const std::uint32_t first = std::min(bytes, size - offsetBytes);
  std::memcpy(m_ring.data() + offsetBytes, from, first);
  std::memcpy(m_ring.data(), from + first, bytes - first);
}

void RingPlayback::Read(std::uint32_t offsetBytes, void* data, std::uint32_t bytes) const {
  const std::uint32_t size = RingBytes();
  auto* to = static_cast<std::uint8_t*>(data);
  offsetBytes %= size;
  bytes = std::min(bytes, size);
  const std::uint32_t first = std::min(bytes, size - offsetBytes);
  std::memcpy(to, m_ring.data() + offsetBytes, first);
  std::memcpy(to + first, m_ring.data(), bytes - first);
}

void RingPlayback::Close() {
  // The device goes first, since its own thread may still be reading the ring.
  CloseDevice();
  m_ring.clear();
  m_ring.shrink_to_fit();
}

} // namespace audio
