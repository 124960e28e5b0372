/*
 * Turns a length in ticks into standard note values and keeps a note's pitch class in step with
 * its pitch.
 */
#include "plugins/arranger/analysis/CAaNote.h"

namespace arranger {

std::vector<CAaFrac> NoteValuesOfTicks(std::int64_t lengthTicks, std::uint32_t ticksPerQuarter) {
  // Each value's ticks as the integer arithmetic q * mul / div gives them, with its fraction.
  struct Value {
    std::int64_t mul, div;
    std::uint32_t n, d;
  };
  static constexpr Value kValues[] = {{4, 1, 1, 1}, {3, 1, 3, 4}, {2, 1, 1, 2}, {3, 2, 3, 8},
                                      {1, 1, 1, 4}, {3, 4, 3, 16}, {1, 2, 1, 8}, {3, 8, 3, 32},
                                      {1, 4, 1, 16}, {1, 8, 1, 32}};
  std::vector<CAaFrac> values;
  for (const Value& v : kValues) {
    const std::int64_t ticks = std::int64_t{ticksPerQuarter} * v.mul / v.div;
    // Integer division can bring a small value down to 0 ticks (4 ticks per quarter give 4 * 1 / 8
    // = 0), and the loop below would never end on it.
    if (ticks <= 0) continue;
    // At 480 ticks per quarter, 1200 ticks take a half (960) and then an eighth (240).
    while (lengthTicks >= ticks) {
      values.emplace_back(v.n, v.d);
      lengthTicks -= ticks;
    }
  }
  return values;
}

CAaNote::CAaNote(std::uint32_t measure_, std::uint32_t beat_, std::uint32_t tick_,
                 std::uint32_t durNum, std::uint32_t durDen, std::int64_t startTick,
                 std::int64_t endTick, std::uint32_t ticksPerQuarter)
    : measure(measure_), beat(beat_), tick(tick_), duration(durNum, durDen),
      m_startTick(startTick), m_endTick(endTick), m_ticksPerQuarter(ticksPerQuarter) {}

void CAaNote::SetPitch(int pitch) {
  m_pitch = pitch;
  // The rest class 13 lies outside 0 to 11, so it can equal no sounding pitch class.
  m_pitchClass = (pitch == 0 || pitch == kRestPitch) ? kRestPitchClass : pitch % 12;
}

} // namespace arranger
