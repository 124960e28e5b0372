/*
 * Draws the tool cursors from line shapes. ToolCursor picks the shape and hot spot by id, and
 * Picture runs the shape through two pen passes so that it shows on light and dark blocks alike.
 */
#include "views/ui/PaneCursors.h"

#include "views/ui/PaneTools.h"

#include <QPainter>
#include <QPixmap>

#include <functional>
#include <utility>

namespace views {

namespace {

constexpr int kSize = 32;

/// A picture drawn in black with a white outline on a clear 32-pixel square.
QPixmap Picture(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's pixels are undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // White goes first and 2 pixels wider, so about 1 pixel of it shows on each side of the black
  // line. `draw` runs once per pass and must leave the pen alone, or the outline is lost.
  for (const auto& [colour, width] : {std::pair{Qt::white, 4}, std::pair{Qt::black, 2}}) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
  }
  return pixmap;
}

} // namespace

QCursor ToolCursor(int id) {
  switch (id) {
    case kPencilCursor:
      // The hot spot (2, 30) is the pencil's tip, where the line starts and ends.
      return QCursor(Picture([](QPainter& p) { p.drawPolyline(QPolygon({{2, 30}, {6, 20}, {22, 4}, {28, 10}, {12, 26}, {2, 30}})); }), 2, 30);
    case kEraserCursor:
      return QCursor(Picture([](QPainter& p) { p.drawPolygon(QPolygon({{4, 22}, {16, 8}, {28, 16}, {16, 30}})); }), 6, 24);
    case kScissorsCursor:
      // The hot spot lies midway between the blade tips at x 10 and x 22.
      return QCursor(Picture([](QPainter& p) {
                       p.drawEllipse(QRect(4, 20, 8, 8));
                       p.drawEllipse(QRect(20, 20, 8, 8));
                       p.drawLine(10, 20, 22, 2);
                       p.drawLine(22, 20, 10, 2);
                     }), 16, 2);
    case kGlueCursor:
      return QCursor(Picture([](QPainter& p) {
                       p.drawRect(QRect(10, 12, 12, 16));
                       p.drawLine(16, 12, 16, 2);
                     }), 16, 2);
    case kAuditionCursor:
    case kAuditionBlinkCursor:
      return QCursor(Picture([id](QPainter& p) {
                       p.drawPolygon(QPolygon({{4, 12}, {10, 12}, {18, 4}, {18, 28}, {10, 20}, {4, 20}}));
                       if (id == kAuditionBlinkCursor) {
                         // Qt counts arc angles in sixteenths of a degree from three o'clock: from
                         // -60 over 120 degrees, the waves open to the right.
                         p.drawArc(QRect(16, 8, 10, 16), -60 * 16, 120 * 16);
                         p.drawArc(QRect(16, 2, 16, 28), -60 * 16, 120 * 16);
                       }
                     }), 4, 16);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

} // namespace views
