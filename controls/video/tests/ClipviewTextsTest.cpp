// The texts of the start time and the background colour, with the parts a text lacks.
#include "controls/video/ClipviewTexts.h"

#include <gtest/gtest.h>

namespace video {
namespace {

// Feeds complete, partial and malformed texts to the two parsers and compares each result with a
// literal. Colours are also formatted again.
TEST(ClipviewTexts, StartTimesKeepTheFieldsTheyLack) {
  struct Case {
    const char* text;
    MeasurePosition position;
  };
  // A lone "5" sets the measure and leaves beat and tick 0; "x:2:2" fails at its first field, so
  // the later 2s are not used.
  const Case cases[] = {
      {"1:1:0", {1, 1, 0}}, {"3:1:0", {3, 1, 0}}, {"2:3:120", {2, 3, 120}},
      {"5", {5, 0, 0}},     {"", {1, 0, 0}},      {"x:2:2", {1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStartTime(c.text), c.position) << c.text;
}

TEST(ClipviewTexts, BackgroundsKeepTheDefaultForComponentsTheyLack) {
  struct Case {
    const char* text;
    Rgb colour;
    const char* formatted;
  };
  // "#1" gives red 1, while green 228 and blue 240 stay from the default, hence "#01e4f0".
  const Case cases[] = {
      {"#102030", {0x10, 0x20, 0x30}, "#102030"},
      {"#1", {1, 228, 240}, "#01e4f0"},
      {"red", kDefaultBackground, "#dde4f0"},
      {"#FFfe", {0xff, 0xfe, 240}, "#fffef0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseBackground(c.text), c.colour);
    EXPECT_EQ(FormatBackground(ParseBackground(c.text)), c.formatted);
  }
}

} // namespace
} // namespace video
