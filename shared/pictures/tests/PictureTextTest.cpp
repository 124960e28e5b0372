/*
 * Checks text drawing by painting onto a small transparent image and looking at its pixels, and
 * checks the measuring and conversion helpers directly. The canvas uses a blue background and red
 * text, so fill, letters and untouched pixels can be told apart.
 */
#include "shared/pictures/PictureText.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace pictures;

namespace {

struct TextCanvas {
  // Comes before the painter so that the image is destroyed after the painter that draws on it.
  QImage target{40, 20, QImage::Format_ARGB32};
  QPainter painter;
  DeviceContext dc;
  TextCanvas() {
    target.fill(Qt::transparent);
    painter.begin(&target);
    dc.painter = &painter;
    dc.backgroundColour = RGB(0, 0, 255);
    dc.textColour = RGB(255, 0, 0);
  }
  // Ends painting, so the image is complete when it is returned. The context then has no active
  // painter, and further draws on this canvas are refused.
  QImage Done() {
    painter.end();
    return target;
  }
};

} // namespace

TEST(PictureText, OpaqueBackgroundFillsTheWholeRectangle) {
  TextCanvas opaque;
  opaque.dc.backgroundMode = OPAQUE;
  const RECT rect{2, 2, 38, 18};
  ASSERT_TRUE(DrawTextInRect(&opaque.dc, "i", &rect, 0, 1.0f));
  QImage image = opaque.Done();
  EXPECT_EQ(image.pixel(37, 17), qRgb(0, 0, 255));  // far from the one narrow letter
  EXPECT_EQ(image.pixel(2, 17), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);          // outside the rectangle

  TextCanvas clear;
  clear.dc.backgroundMode = TRANSPARENT;
  ASSERT_TRUE(DrawTextInRect(&clear.dc, "i", &rect, 0, 1.0f));
  image = clear.Done();
  EXPECT_EQ(qAlpha(image.pixel(37, 17)), 0);
}

TEST(PictureText, TextTakesTheContextsColourAndTheAlpha) {
  TextCanvas canvas;
  canvas.dc.backgroundMode = TRANSPARENT;
  canvas.dc.font.setPixelSize(16);
  const RECT rect{0, 0, 40, 20};
  ASSERT_TRUE(DrawTextInRect(&canvas.dc, "MMM", &rect, 1, 1.0f));
  QImage image = canvas.Done();
  // Counts only fully opaque, fully red pixels, because smoothed letter edges are partly
  // transparent. The low limit of 10 leaves room for differences between fonts.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 255 && qRed(image.pixel(x, y)) == 255) ++red;
  EXPECT_GT(red, 10);
}

TEST(PictureText, RefusesWithoutAContextOrText) {
  const RECT rect{0, 0, 10, 10};
  const POINT at{0, 0};
  EXPECT_FALSE(DrawTextInRect(nullptr, "x", &rect, 0, 1.0f));
  EXPECT_FALSE(DrawTextAtPoint(nullptr, "x", &at, 0, 1.0f));
  TextCanvas canvas;
  EXPECT_FALSE(DrawTextAtPoint(&canvas.dc, nullptr, &at, 0, 1.0f));
  // The same canvas accepts a real text, so the refusal above was due to the null text alone.
  EXPECT_TRUE(DrawTextAtPoint(&canvas.dc, "x", &at, 0, 1.0f));
}

TEST(PictureText, MeasuredBoxesRoundUpToWholePixels) {
  // Position and size are treated separately: 3.7 is cut to 3 and 10.2 becomes 11, so the right
  // edge is 14.
  const RECT fraction = RectForMeasuredText(3.7f, 2.2f, 10.2f, 7.0f);
  EXPECT_EQ(fraction.left, 3);
  EXPECT_EQ(fraction.top, 2);
  EXPECT_EQ(fraction.right - fraction.left, 11);
  EXPECT_EQ(fraction.bottom - fraction.top, 7);
  const RECT whole = RectForMeasuredText(0.0f, 0.0f, 10.0f, 0.0f);
  EXPECT_EQ(whole.right, 10);
  EXPECT_EQ(whole.bottom, 0);
}

TEST(PictureText, LegacyBytesConvertAndNeverFail) {
  // Byte 0xE9 has to become é and 0x80 the euro sign, as in Windows-1252. The space also ends the
  // first escape, which would otherwise take in a following hex digit.
  EXPECT_EQ(TextFromLegacy("caf\xE9 \x80"), QString::fromUtf8("café €"));
  EXPECT_TRUE(TextFromLegacy(nullptr).isNull());
}
