// The mirror over frame descriptions: row lengths, the first and last pixel exchanged with
// their byte order kept, the middle pixel of an odd width, and frames it leaves alone.
#include "controls/video/FrameMirror.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace video {
namespace {

// Checks row length, pixel exchange and the on/off flag separately, on small buffers built in
// memory. Expected rows are computed from an untouched copy of the frame, so a mirror that
// reordered bytes within a pixel or wrote into the padding would fail.
TEST(FrameMirror, RowsAreRoundedUpToFourBytes) {
  EXPECT_EQ(DibRowStride(320, 24), 960u);
  // Three pixels take 9 bytes and are padded to 12; 320 pixels take 960, already a multiple of
  // four.
  EXPECT_EQ(DibRowStride(3, 24), 12u);
  EXPECT_EQ(DibRowStride(1, 24), 4u);
  EXPECT_EQ(DibRowStride(5, 32), 20u);
}

TEST(FrameMirror, PixelsChangeSidesWithTheirBytesInOrder) {
  struct Case {
    const char* name;
    int width;
    int height;
    int bitCount;
    std::size_t shortBy;  ///< bytes the buffer lacks
    bool mirrors;
  };
  // The frames that must stay unchanged have a negative height, no rows, a size one byte too
  // small, or 64 bits a pixel.
  const Case cases[] = {
      {"320 wide", 320, 2, 24, 0, true},
      {"3 wide", 3, 3, 24, 0, true},
      {"32-bit pixels", 5, 2, 32, 0, true},
      {"top-down rows", 320, -2, 24, 0, false},
      {"no rows", 320, 0, 24, 0, false},
      {"a buffer shorter than its rows", 320, 2, 24, 1, false},
      {"8 bytes a pixel", 4, 2, 64, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t stride = DibRowStride(c.width, c.bitCount);
    const std::size_t rows = static_cast<std::size_t>(c.height > 0 ? c.height : -c.height);
    std::vector<std::uint8_t> frame(stride * rows);
    // The values wrap after 255, yet bytes that trade places still differ in a 320-pixel row:
    // their distance, 3 * (319 - 2x), is odd and so never a multiple of 256.
    std::iota(frame.begin(), frame.end(), std::uint8_t{0});
    const std::vector<std::uint8_t> original = frame;
    // The buffer keeps its full size; `shortBy` lowers only the size stated in the description.
    MirrorFrame({c.width, c.height, c.bitCount, stride, frame.size() - c.shortBy}, frame.data());
    if (!c.mirrors) {
      EXPECT_EQ(frame, original);
      continue;
    }
    const std::size_t pixel = static_cast<std::size_t>(c.bitCount / 8);
    const std::size_t width = static_cast<std::size_t>(c.width);
    for (std::size_t row = 0; row < rows; ++row) {
      const std::size_t line = row * stride;
      // Column x must hold what column width - 1 - x held: in a row of three, 0 and 2 swap and 1
      // maps to itself.
      for (std::size_t x = 0; x < width; ++x)
        for (std::size_t b = 0; b < pixel; ++b)
          ASSERT_EQ(frame[line + x * pixel + b], original[line + (width - 1 - x) * pixel + b]) << row << " " << x;
      // The padding after the row stays.
      for (std::size_t p = width * pixel; p < stride; ++p) ASSERT_EQ(frame[line + p], original[line + p]);
    }
  }
}

TEST(FrameMirror, TheFlipperMirrorsOnlyWhileItsFlagIsOn) {
  CFlipper flipper;
  // Two 24-bit pixels fill 6 bytes, and two padding bytes complete the stride of 8.
  std::vector<std::uint8_t> frame = {1, 2, 3, 4, 5, 6, 0, 0};
  const FrameDescription description{2, 1, 24, 8, 8};
  flipper.Transform(description, frame.data());
  EXPECT_EQ(frame, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
  flipper.Toggle();
  flipper.Transform(description, frame.data());
  EXPECT_EQ(frame, (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3, 0, 0}));
}

} // namespace
} // namespace video
