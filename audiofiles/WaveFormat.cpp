/*
 * Builds, checks and decodes the wave format record and wraps it in the fixed 44-byte file header.
 * Readers turn stored bytes into a WaveFormat and then pass it to the check, since decoding itself
 * accepts whatever values it finds.
 */
#include "audiofiles/WaveFormat.h"

#include "audiofiles/WaveFormatBytes.h"

#include <cstring>

namespace audiofiles {

WaveFormat MakeWaveFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits) {
  WaveFormat f;
  f.formatTag = tag;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  // 2 channels of 24 bits give 6 bytes a frame, and at 48000 Hz 288000 bytes a second.
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

bool IsEngineRate(std::uint32_t rate) {
  return rate == 11025 || rate == 22050 || rate == 44100 || rate == 48000 || rate == 96000;
}

std::string CheckWaveFormat(const WaveFormat& f) {
  // Tested ahead of the general tag check so that this tag gets its own message.
  if (f.formatTag == kWaveFormatExtensible) return "extensible format (tag 0xFFFE) not supported";
  if (f.formatTag != kWaveFormatPcm && f.formatTag != kWaveFormatFloat)
    return "format tag " + std::to_string(f.formatTag) + ", expected 1 (PCM) or 3 (float)";
  if (f.channels < 1 || f.channels > 2)
    return std::to_string(f.channels) + " channels, expected 1 or 2";
  if (!IsEngineRate(f.samplesPerSec))
    return "sample rate " + std::to_string(f.samplesPerSec) +
           ", expected 11025, 22050, 44100, 48000 or 96000";
  const unsigned bits = f.bitsPerSample;
  if (f.formatTag == kWaveFormatFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return std::to_string(bits) + " bits per sample, expected 8, 16, 24 or 32 (float: 32)";
  // The product is computed as int, so it is compared before any narrowing to 16 bits.
  if (f.blockAlign != f.channels * bits / 8)
    return "block align " + std::to_string(f.blockAlign) + ", expected channels x bits / 8 = " +
           std::to_string(f.channels * bits / 8);
  return {};
}

std::array<std::uint8_t, kWaveHeaderBytes> BuildWaveHeader(const WaveFormat& f, std::uint32_t dataBytes) {
  // A 16-byte record and no "fact" chunk make 12 + 8 + 16 + 8 = 44 bytes, exactly what the array
  // takes.
  const std::vector<std::uint8_t> built =
      BuildWaveHeader(FormatRecordBytes(f), std::nullopt, dataBytes, RiffPadByte::Uncounted);
  std::array<std::uint8_t, kWaveHeaderBytes> h{};
  std::memcpy(h.data(), built.data(), h.size());
  return h;
}

// The caller must supply 16 readable bytes; no length is checked here.
WaveFormat ParseFormatRecord(const std::uint8_t* b) {
  WaveFormat f;
  f.formatTag = Le16(b);
  f.channels = Le16(b + 2);
  f.samplesPerSec = Le32(b + 4);
  f.avgBytesPerSec = Le32(b + 8);
  f.blockAlign = Le16(b + 12);
  f.bitsPerSample = Le16(b + 14);
  return f;
}

} // namespace audiofiles
