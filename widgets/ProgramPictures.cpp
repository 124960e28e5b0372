/*
 * Paints the note length and tuplet tool bar images in code, as strips of square cells looked up
 * by resource id. ToolBarResource reports the cell size and count, and BitmapResource draws the
 * matching strip afresh on each call. Both use the same image counts, so a new cell needs its
 * count and its painter changed together.
 */
#include "widgets/ProgramPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace widgets {

namespace {

constexpr int kImage = 16;
constexpr int kNoteLengths = 157;
constexpr int kTuplets = 158;
constexpr int kNoteLengthImages = 8;
constexpr int kTupletImages = 15;  // plain, dotted, 3 to 15

/// A note of the given look in the 16 x 16 cell at `x`: head hollow or filled, stem, flags.
void PaintNote(QPainter& p, int x, bool hollow, bool stem, int flags) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(hollow ? Qt::NoBrush : QBrush(Qt::black));
  p.drawEllipse(QRectF(x + 3.5, 10.5, 5, 4));
  // A note without a stem ends here, so its flag count has no effect.
  if (!stem) return;
  p.drawLine(QPointF(x + 8.5, 12), QPointF(x + 8.5, 1.5));
  for (int i = 0; i < flags; ++i) p.drawLine(QPointF(x + 8.5, 1.5 + 2.5 * i), QPointF(x + 12.5, 4.5 + 2.5 * i));
}

void PaintNoteLengths(QPainter& p) {
  PaintNote(p, 0, true, false, 0);  // whole
  PaintNote(p, kImage, true, true, 0);  // half
  // From none to four flags, quarter to sixty-fourth, these notes fill cells 2 to 6; the arrow
  // takes cell 7, the last of eight.
  for (int flags = 0; flags <= 4; ++flags) PaintNote(p, (2 + flags) * kImage, false, true, flags);
  // The free length: a double arrow.
  const int x = 7 * kImage;
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(x + 2, 8, x + 13, 8);
  p.drawLine(x + 2, 8, x + 5, 5);
  p.drawLine(x + 2, 8, x + 5, 11);
  p.drawLine(x + 13, 8, x + 10, 5);
  p.drawLine(x + 13, 8, x + 10, 11);
}

void PaintTuplets(QPainter& p) {
  PaintNote(p, 0, false, true, 0);  // plain
  PaintNote(p, kImage, false, true, 0);
  // The dot comes out filled because PaintNote leaves its black brush set.
  p.drawEllipse(QRectF(kImage + 11, 11, 2, 2));  // dotted
  QFont font = p.font();
  font.setPixelSize(10);
  p.setFont(font);
  // Number n goes into cell n - 1, after the two notes: 3 starts at x = 32 and 15 at 224, the last
  // cell of the 240 pixel strip.
  for (int n = 3; n <= 15; ++n)
    p.drawText(QRect((n - 1) * kImage, 0, kImage, kImage), Qt::AlignCenter, QString::number(n));
}

QPixmap Strip(int images, const std::function<void(QPainter&)>& paint) {
  QPixmap strip(images * kImage, kImage);
  strip.fill(QColor(0xC0, 0xC0, 0xC0));  // the mask colour
  QPainter painter(&strip);
  // Smoothed edges would blend with the mask colour and no longer match it exactly.
  painter.setRenderHint(QPainter::Antialiasing, false);
  paint(painter);
  return strip;
}

} // namespace

ToolBarLayoutInfo ToolBarResource(std::uint16_t id) {
  switch (id) {
    case kNoteLengths: return {QSize(kImage, kImage), kNoteLengthImages};
    case kTuplets: return {QSize(kImage, kImage), kTupletImages};
    default: return {};
  }
}

QPixmap BitmapResource(std::uint16_t id) {
  switch (id) {
    case kNoteLengths: return Strip(kNoteLengthImages, PaintNoteLengths);
    case kTuplets: return Strip(kTupletImages, PaintTuplets);
    default: return {};
  }
}

} // namespace widgets
