/*
 * Turns a tonic and a scale number into a mark per pitch class.
 */
#include "analysis/internal/ScaleTable.h"

namespace analysis {

void ScaleTones(std::int32_t tonic, std::int32_t scale, std::int32_t (&tones)[12]) {
  for (std::int32_t& tone : tones) tone = -1;
  if (scale < 0 || scale >= kScaleCount) return;
  // The second modulo keeps a negative tonic in range: -1 gives 11.
  const std::int32_t base = ((tonic % 12) + 12) % 12;
  for (std::int32_t interval : kScaleIntervals[scale]) tones[(base + interval) % 12] = 1;
  if (scale == kMelodicMinor) {
    tones[(base + 8) % 12] = 1;
    tones[(base + 10) % 12] = 1;
  }
}

} // namespace analysis
