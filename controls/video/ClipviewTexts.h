#pragma once
// The texts of the video control's properties: the start time "measure:beat:tick" and the
// background colour "#rrggbb". [any thread]

#include <cstdint>
#include <string>

namespace video {

/// A song position by measure, beat and tick.
struct MeasurePosition {
  int measure = 1;
  int beat = 0;
  int tick = 0;
  bool operator==(const MeasurePosition&) const = default;
};

/// An RGB colour.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

/// The control's background colour until a page sets one.
inline constexpr Rgb kDefaultBackground{221, 228, 240};

/// "m:b:t" scanned as decimal numbers; a field that is not there keeps measure 1, beat 0,
/// tick 0 ("1:1:0" is measure 1, beat 1).
MeasurePosition ParseStartTime(const std::string& text);

/// "#rrggbb" scanned as three two-digit hexadecimal numbers; a component that is not there
/// keeps its part of kDefaultBackground.
Rgb ParseBackground(const std::string& text);

/// "#rrggbb" in lower case.
std::string FormatBackground(Rgb colour);

} // namespace video
