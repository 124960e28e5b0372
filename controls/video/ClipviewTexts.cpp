/*
 * Converts property texts to song positions and colours, and colours back to text.
 */
#include "controls/video/ClipviewTexts.h"

#include <cstdio>

namespace video {

// "5:2" gives measure 5, beat 2 and tick 0.
MeasurePosition ParseStartTime(const std::string& text) {
  MeasurePosition position;
  std::sscanf(text.c_str(), "%d:%d:%d", &position.measure, &position.beat, &position.tick);
  return position;
}

Rgb ParseBackground(const std::string& text) {
  unsigned red = kDefaultBackground.red, green = kDefaultBackground.green, blue = kDefaultBackground.blue;
  // "#ff" sets red to 255 and leaves green 228 and blue 240.
  std::sscanf(text.c_str(), "#%2x%2x%2x", &red, &green, &blue);
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

std::string FormatBackground(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%2.2x%2.2x%2.2x", colour.red, colour.green, colour.blue);
  return text;
}

} // namespace video
