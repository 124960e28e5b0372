/*
 * Turns audio amplitudes and raw MIDI activity into levels of 0..127, and levels into lit
 * segments. An audio level depends on the amplitude alone; a MIDI level also depends on the
 * track's stored word, so its decay runs per Next call, not by the clock.
 */
#include "widgets/MeterLevels.h"

#include <algorithm>
#include <cstdlib>

namespace widgets {
namespace {

constexpr float kThresholds[] = {0.0f,       0.000178f,  0.001291549f, 0.00343332f, 0.006628702f, 0.01258925f,
                                 0.02326305f, 0.03937659f, 0.06105402f,  0.09466523f, 0.1308177f,   0.1778279f,
                                 0.2534231f,  0.3548134f,  0.4823178f,   0.6932807f};
constexpr int kDecay = 32;
constexpr std::uint32_t kLevelMask = 0x7F;

} // namespace

int AudioMeterLevel(float amplitude) {
  int passed = 0;
  for (float threshold : kThresholds) {
    // The thresholds must rise, as the count stops at the first one not passed; the negated test
    // also gives NaN level 0. An amplitude of 0.1 passes ten and gives 80.
    if (!(amplitude > threshold)) break;
    ++passed;
  }
  return std::min(8 * passed, 127);
}

MeterSegments SegmentsFor(int level) {
  // Level 70 gives k = 5, four green and two orange; 127 gives 9, which lights all nine segments.
  const int k = std::max(level, 0) / 14;
  MeterSegments segments;
  segments.green = std::min(k, 4);
  if (k >= 4) segments.orange = k >= 8 ? 4 : k - 3;
  if (k >= 8) segments.red = 1;
  return segments;
}

MeterPeaks::MeterPeaks() : m_words(17) {}

int MeterPeaks::Next(std::uintptr_t track, int raw) {
  const int v = std::clamp(raw, 0, 127);
  int shown;
  int previous;
  auto found = m_words.find(track);
  if (found == m_words.end()) {
    shown = v;
    previous = v;
    m_words.emplace(track, std::uint32_t(v) * 256 + std::uint32_t(v));
  } else {
    const int last = int(found->second & kLevelMask);
    const std::uint32_t rawPart = found->second >> 8;
    previous = last;
    if (v == 0) {
      shown = std::max(last - kDecay, 0);
      found->second = std::uint32_t(shown);
    } else if (std::uint32_t(v) == rawPart) {
      shown = std::max(last - kDecay, 0);
      found->second = rawPart * 256 + std::uint32_t(shown);
    } else {
      shown = v;
      found->second = rawPart * 256 + std::uint32_t(v);
    }
  }
  // A level that holds flickers a little.
  if (shown > 4 && shown == previous) shown -= int(m_random() % std::uint32_t(shown / 4));
  // The flicker is not stored: a held 100 shows as 76 to 100.
  return std::clamp(shown, 0, 127);
}

} // namespace widgets
