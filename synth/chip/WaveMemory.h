#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace synth {

/// The chip's wave memory: one flat array of stored bytes that the render voices read.
///
/// Layout: the wave registers hold byte offsets into this array. A 16-bit sample is two bytes,
/// low byte first, offset binary (0x8000 is silence); an 8-bit sample is one offset-binary byte
/// (0x80 is silence). Every stored byte is XORed with kXorMask; the fetch removes it. A wave is
/// stored from its first sample to its last, followed by one extra sample (a copy of the loop's
/// first sample, or silence for a one-shot wave) so that the interpolating fetch of the final
/// sample reads wave data. The voice data converter writes waves exactly this way.
class WaveMemory {
 public:
  /// XOR mask applied to every stored byte.
  static constexpr uint8_t kXorMask = 0xA5;

  /// Replaces the contents with `stored` (bytes as stored, already masked). [control thread]
  void Assign(std::span<const uint8_t> stored) { m_bytes.assign(stored.begin(), stored.end()); }

  /// Appends 16-bit signed samples in stored form; answers the byte offset of the first one.
  /// [control thread]
  uint32_t Append16(std::span<const int16_t> samples);

  /// Appends 8-bit signed samples in stored form; answers the byte offset of the first one.
  /// [control thread]
  uint32_t Append8(std::span<const int8_t> samples);

  /// The stored bytes. [any thread]
  const uint8_t* Data() const { return m_bytes.data(); }
  /// Number of stored bytes. [any thread]
  size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace synth
