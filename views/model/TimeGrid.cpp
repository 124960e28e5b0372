/*
 * Turns a grid code into a step in ticks and moves ticks onto that grid. SnapToGrid gets its step
 * from GetGridTicks, which looks up the meter at the tick and leaves the arithmetic to
 * GridStepTicks; a step of 0 means no grid all the way through. The remaining functions convert
 * between a code and the grid bar's two list choices.
 */
#include "views/model/TimeGrid.h"

#include "song/CVelmoDoc.h"

#include <bit>

namespace views {

namespace {
constexpr std::uint32_t kNoteValues = 7;
}

std::uint32_t GridStepTicks(std::uint16_t code, std::uint32_t denominatorPower,
                            std::uint32_t beatTicks) {
  const std::uint32_t c = code & 0x7FFF;
  std::uint32_t noteValue = c % kNoteValues;
  // Code 10 splits into note value 3 and variant 1, a dotted eighth, which becomes three
  // sixteenths below.
  const std::uint32_t variant = c / kNoteValues;
  std::uint32_t multiplier = 1;
  std::uint32_t divisor = 1;
  if (variant == 1) {
    multiplier = 3;  // a dotted value is three of the next shorter one
    ++noteValue;
  } else if (variant >= 2) {
    // Variant 2 gives divisor 3 and multiplier 2, three notes in the time of two; variant 4 gives
    // five in the time of four.
    divisor = variant + 1;
    multiplier = std::bit_floor(divisor);
  }
  // Compares the note with the beat: in a quarter meter (power 2) an eighth (3) gives -1, half a
  // beat, and a half note (1) gives 1, two beats. Shifts of 32 or more either way leave the step
  // at 0.
  const std::int32_t shift = static_cast<std::int32_t>(denominatorPower) -
                             static_cast<std::int32_t>(noteValue);
  std::uint64_t step = 0;
  if (shift < 0) {
    if (-shift < 32) step = std::uint64_t(multiplier) * (beatTicks >> -shift);
  } else if (shift < 32) {
    step = (std::uint64_t(1) << shift) * multiplier * beatTicks;
  }
  // Dividing last limits rounding: for a triplet eighth with a beat of 960, 2 x 480 / 3 is 320.
  step /= divisor;
  return step > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(step);
}

std::uint32_t GetGridTicks(const song::CVelmoDoc& doc, std::uint16_t code, std::int32_t tick) {
  song::CMeter meter;
  doc.TickToMeasure(tick, &meter);
  if (meter.ticksPerBeat <= 0) return 0;
  return GridStepTicks(code, meter.denominatorPower,
                       static_cast<std::uint32_t>(meter.ticksPerBeat));
}

std::int32_t SnapToGrid(const song::CVelmoDoc& doc, std::uint16_t code, std::int32_t tick) {
  if (code & kGridOff) return tick;
  const std::uint32_t step = GetGridTicks(doc, code, tick);
  if (step == 0) return tick;
  // The grid restarts at the start of the tick's measure, so a dotted or tuplet grid never
  // drifts over a measure line.
  song::MusicalPosition position = doc.TickToMeasure(tick);
  position.beat = 1;
  position.tick = 0;
  const std::int64_t anchor = doc.MeasureToTick(position);
  const std::int64_t t = tick;
  const std::int64_t s = step;
  // With a measure start of 3840, a step of 480 and tick 4200, the point below is 3840. The tick
  // lies 360 past it, more than half a step, so the result is 4320.
  std::int64_t below = t >= anchor ? anchor + (t - anchor) / s * s : anchor;
  // Nearest of the two points about the tick; an exact half rounds down.
  if (t - below > (s >> 1)) below += s;
  return static_cast<std::int32_t>(below);
}

GridListSelection GridListsForCode(std::uint16_t code) {
  const std::int32_t c = code & 0x7FFF;
  return {(code & kGridOff) ? static_cast<std::int32_t>(kNoteValues) : c % std::int32_t{kNoteValues},
          c / std::int32_t{kNoteValues}};
}

std::uint16_t GridCodeForLists(std::uint16_t held, std::int32_t value, std::int32_t variant) {
  if (value < 0) return 0;
  if (value == static_cast<std::int32_t>(kNoteValues)) return held | kGridOff;
  // Value 3 with variant 1 gives 3 + 7 x 1 = 10, which GridListsForCode splits back into the same
  // pair.
  return static_cast<std::uint16_t>(value + kNoteValues * (variant < 0 ? 0 : variant));
}

} // namespace views
