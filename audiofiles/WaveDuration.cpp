/*
 * Derives a file's playing time from the format and data size that the wave reader reports. Both
 * public functions share one calculation and differ only in their failure value.
 */
#include "audiofiles/WaveDuration.h"

#include "audiofiles/CWaveFile.h"
#include "audiofiles/TimeMath.h"

#include <optional>

namespace audiofiles {
namespace {

std::optional<std::int64_t> SoundLength(const std::filesystem::path& path) {
  CWaveFile reader;
  WaveFormat f;
  if (reader.ReadFormat(path, &f) != S_OK) return std::nullopt;
  // 176400 bytes of 16-bit stereo give 44100 frames.
  const std::int64_t frames = reader.GetDataSize() / f.channels / (f.bitsPerSample / 8);
  return FramesToTime(frames, f.samplesPerSec);
}

} // namespace

std::int64_t GetWaveDuration(const std::filesystem::path& path) { return SoundLength(path).value_or(0); }

std::int64_t GetAudioFileLength(const std::filesystem::path& path) { return SoundLength(path).value_or(-1); }

} // namespace audiofiles
