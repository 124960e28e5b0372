/*
 * Loads a whole wave file into memory when the device opens, then answers each request for a
 * stream sample from that memory. The lookup relies on the sample array and channel count set at
 * opening to map the stream's channels onto the file's.
 */
#include "platform/audio/OfflineCapture.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace audio {
namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

} // namespace

bool ReadPcm16Wave(const std::string& path, std::vector<std::int16_t>& samples, int& channels) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  bool format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint64_t size = Le32(chunk + 4);
    const std::uint64_t room = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // With at least 16 bytes present, the fields read below, up to chunk offset 23, stay inside
      // the buffer.
      if (size < 16 || size > room) return false;
      channels = Le16(chunk + 10);
      format = Le16(chunk + 8) == 1 && Le16(chunk + 22) == 16 && (channels == 1 || channels == 2);
      if (!format) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return false;
      // A data size past the end (a recording cut short) keeps what is there.
      const std::uint64_t length = std::min(size, room) / 2;
      samples.resize(length);
      std::memcpy(samples.data(), chunk + 8, length * 2);
      return true;
    }
    // An odd-sized chunk is followed by a pad byte: one of 5 bytes at 12 puts the next at 12 + 8 +
    // 5 + 1 = 26.
    at += 8 + size + (size & 1);
  }
  return false;
}

OfflineCapture::OfflineCapture(const StreamClock& clock, std::string wavePath)
    : ClockedCapture(clock), m_wavePath(std::move(wavePath)) {}

bool OfflineCapture::OpenDevice() {
  // Reopening without a file must give silence, so the last samples go first.
  m_samples.clear();
  m_fileChannels = 1;
  if (!ClockedCapture::OpenDevice()) return false;
  return m_wavePath.empty() || ReadPcm16Wave(m_wavePath, m_samples, m_fileChannels);
}

std::int16_t OfflineCapture::Sample(std::uint64_t n) const {
  const auto channels = static_cast<std::uint64_t>(Format().channels);
  // A mono file feeds every channel; a stereo file's second channel feeds only the second.
  const std::uint64_t channel = std::min<std::uint64_t>(n % channels, m_fileChannels - 1);
  // Sample 7 of a stereo stream is frame 3, second channel: index 3 in a mono file, 7 in a stereo
  // one.
  const std::uint64_t index = (n / channels) * m_fileChannels + channel;
  return index < m_samples.size() ? m_samples[index] : 0;
}

} // namespace audio
