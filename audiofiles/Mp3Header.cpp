/*
 * Reads the fields of an MPEG audio header word by shift and mask, and looks up bitrate and sample
 * rate in tables. The frame length is built from these, and a 0 from the layer, bitrate or rate
 * lookup makes it 0, which also keeps the division from a zero rate.
 */
#include "audiofiles/Mp3Header.h"

namespace audiofiles {
namespace {

// kbit/s by [version - 1][layer - 1][index]; index 0 (free format) and 15 are no bitrate.
constexpr std::uint16_t kBitrates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
constexpr std::uint32_t kRates[2][4] = {{44100, 48000, 32000, 0}, {22050, 24000, 16000, 0}};

} // namespace

int GetMp3Layer(std::uint32_t h) {
  // The layer is stored in reverse: bits 3 give Layer I, 2 Layer II and 1 Layer III.
  const int bits = static_cast<int>((h >> 9) & 3);
  return bits == 0 ? 0 : 4 - bits;
}

int GetMp3Version(std::uint32_t h) { return (h >> 11) & 1 ? 1 : 2; }

std::uint32_t GetMp3Bitrate(std::uint32_t h) {
  const int layer = GetMp3Layer(h);
  if (layer == 0) return 0;
  return std::uint32_t{kBitrates[GetMp3Version(h) - 1][layer - 1][(h >> 20) & 15]} * 1000;
}

std::uint32_t GetMp3SampleRate(std::uint32_t h) { return kRates[GetMp3Version(h) - 1][(h >> 18) & 3]; }

std::uint32_t GetMp3Padding(std::uint32_t h) { return (h >> 17) & 1; }

int GetMp3Channels(std::uint32_t h) { return ((h >> 30) & 3) == 3 ? 1 : 2; }

std::uint32_t GetMp3FrameLength(std::uint32_t h) {
  const std::uint32_t rate = GetMp3SampleRate(h), bitrate = GetMp3Bitrate(h);
  const int layer = GetMp3Layer(h);
  if (rate == 0 || bitrate == 0 || layer == 0) return 0;
  if (layer == 1) return (12 * bitrate / rate + GetMp3Padding(h)) * 4;
  const std::uint32_t factor = (layer == 3 && GetMp3Version(h) == 2) ? 72 : 144;
  // MPEG-1 Layer III at 128000 bit/s and 44100 Hz gives 417 bytes, 418 with padding.
  return factor * bitrate / rate + GetMp3Padding(h);
}

std::uint32_t GetMp3SamplesPerFrame(std::uint32_t h) {
  const int layer = GetMp3Layer(h);
  if (layer == 1) return 384;
  return (layer == 3 && GetMp3Version(h) == 2) ? 576 : 1152;
}

} // namespace audiofiles
