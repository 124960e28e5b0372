#pragma once
// The musical grid of the time-line views. A grid code is 16 bits: the low 15 bits are the
// note value (0 whole .. 6 sixty-fourth) plus 7 times the variant (0 plain, 1 dotted, 2 and up
// tuplets), bit 15 turns snapping off while keeping the last code.

#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace views {

inline constexpr std::uint16_t kGridOff = 0x8000;
/// The time-line's default grid: eighth notes.
inline constexpr std::uint16_t kDefaultGridCode = 3;

/// The grid step in ticks for `code` in a meter whose denominator is 2^`denominatorPower` and
/// whose beat lasts `beatTicks`; 0 when the step cannot be formed. [any thread]
std::uint32_t GridStepTicks(std::uint16_t code, std::uint32_t denominatorPower,
                            std::uint32_t beatTicks);

/// The grid step at `tick` in the song's meter. [UI thread]
std::uint32_t GetGridTicks(const song::CVelmoDoc& doc, std::uint16_t code, std::int32_t tick);

/// `tick` moved to a grid point: the last point not after it, or one step on when it lies more
/// than half a step past that point (an exact half rounds down). The grid restarts at every
/// measure start, so the points of a measure are its start plus whole steps; a tick in a short
/// last step keeps to the measure's last point. Unchanged with snapping off or a step of 0.
/// [UI thread]
std::int32_t SnapToGrid(const song::CVelmoDoc& doc, std::uint16_t code, std::int32_t tick);

/// The grid bar's two lists for a code: the note value (index 7 switches the grid off) and the
/// variant.
struct GridListSelection {
  std::int32_t value = 0;
  std::int32_t variant = 0;
};
GridListSelection GridListsForCode(std::uint16_t code);
/// The code the grid bar's lists choose, from the code it held: no value chosen gives 0; the
/// off entry keeps the held code with snapping off; no variant chosen counts as plain.
std::uint16_t GridCodeForLists(std::uint16_t held, std::int32_t value, std::int32_t variant);

} // namespace views
