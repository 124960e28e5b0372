#pragma once
// MPEG audio frame headers. A header is its four bytes read as one little-endian word h, so
// the first (0xFF) byte is bits 0-7. Only headers with the 12-bit sync (MPEG-1 and MPEG-2)
// are frames here. [any thread]

#include <cstdint>

namespace audiofiles {

/// 1, 2 or 3 for Layers I, II, III; 0 for the reserved layer bits.
int GetMp3Layer(std::uint32_t h);
/// 1 for MPEG-1, 2 for MPEG-2 (half rates).
int GetMp3Version(std::uint32_t h);
/// Bits per second from the standards' tables; 0 for free format (index 0) and index 15.
std::uint32_t GetMp3Bitrate(std::uint32_t h);
/// MPEG-1 44100, 48000, 32000; MPEG-2 22050, 24000, 16000; 0 for index 3.
std::uint32_t GetMp3SampleRate(std::uint32_t h);
/// The padding bit.
std::uint32_t GetMp3Padding(std::uint32_t h);
/// 1 for single channel mode, else 2.
int GetMp3Channels(std::uint32_t h);
/// Bytes of the frame, header included; 0 when the rate, layer or bitrate is 0. Layer I:
/// (12 x bitrate / rate + padding) x 4; Layer II and MPEG-1 Layer III: 144 x bitrate / rate +
/// padding; MPEG-2 Layer III: 72 x bitrate / rate + padding.
std::uint32_t GetMp3FrameLength(std::uint32_t h);
/// Sample frames one frame decodes to: 384 (Layer I), 1152, or 576 (MPEG-2 Layer III).
std::uint32_t GetMp3SamplesPerFrame(std::uint32_t h);

/// The header word of four bytes.
inline std::uint32_t Mp3HeaderWord(const std::uint8_t* b) {
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

} // namespace audiofiles
