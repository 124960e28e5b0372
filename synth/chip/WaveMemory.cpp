/*
 * Appends samples as masked offset-binary bytes and answers where they begin; appending leaves
 * earlier bytes in place, so offsets answered before still hold.
 */
#include "synth/chip/WaveMemory.h"

namespace synth {

uint32_t WaveMemory::Append16(std::span<const int16_t> samples) {
  const auto offset = static_cast<uint32_t>(m_bytes.size());
  for (int16_t s : samples) {
    // Sample 0 becomes 0x8000, so the bytes pushed are 0xA5 and then 0x25.
    const auto stored = static_cast<uint16_t>(static_cast<uint16_t>(s) ^ 0x8000u);
    m_bytes.push_back(static_cast<uint8_t>((stored & 0xFF) ^ kXorMask));
    m_bytes.push_back(static_cast<uint8_t>((stored >> 8) ^ kXorMask));
  }
  return offset;
}

uint32_t WaveMemory::Append8(std::span<const int8_t> samples) {
  const auto offset = static_cast<uint32_t>(m_bytes.size());
  for (int8_t s : samples) {
    m_bytes.push_back(static_cast<uint8_t>((static_cast<uint8_t>(s) ^ 0x80u) ^ kXorMask));
  }
  return offset;
}

}  // namespace synth
