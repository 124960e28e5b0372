#include "synth/voicedata/WaveDecimation.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace voicedata {

namespace {

// The resampler's filter reaches fewer than this many samples of the lower rate either side
// of each output sample (its best converter about 150): a loop is continued after the wave's
// end for at least this long.
constexpr size_t kFilterReach = 4096;
constexpr double kLargestStep = 256;

}  // namespace

std::vector<int16_t> LowerRate(const std::vector<int16_t>& source, double factor, int64_t loopStart) {
  const auto length = static_cast<size_t>(std::floor(static_cast<double>(source.size()) / factor));
  if (factor <= 1 || length == 0) return std::vector<int16_t>(source.begin(), source.begin() + static_cast<long>(length));
  // The resampler lowers a rate at most kLargestStep times at once; a larger factor goes in
  // two steps.
  if (factor > kLargestStep) {
    const std::vector<int16_t> part = LowerRate(source, kLargestStep, loopStart);
    if (part.empty()) return {};
    std::vector<int16_t> wave = LowerRate(part, factor / kLargestStep, loopStart < 0 ? -1 : std::llround(loopStart / kLargestStep));
    wave.resize(length, 0);
    return wave;
  }
  // The samples after the wave as the chip plays them: the loop over again, or silence.
  std::vector<float> in(source.begin(), source.end());
  const bool looped = loopStart >= 0 && static_cast<size_t>(loopStart) < source.size();
  while (looped && static_cast<double>(in.size()) < static_cast<double>(source.size() + kFilterReach) * factor) {
    in.insert(in.end(), source.begin() + loopStart, source.end());
  }
  std::vector<float> out(static_cast<size_t>(static_cast<double>(in.size()) / factor) + 16, 0.0f);
  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = static_cast<long>(in.size());
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.src_ratio = 1.0 / factor;
  if (src_simple(&data, SRC_SINC_BEST_QUALITY, 1) != 0) return {};
  std::vector<int16_t> wave(length, 0);
  const size_t made = std::min(length, static_cast<size_t>(data.output_frames_gen));
  for (size_t i = 0; i < made; ++i) {
    wave[i] = static_cast<int16_t>(std::clamp(std::lround(out[i]), -32768L, 32767L));
  }
  return wave;
}

}  // namespace voicedata
