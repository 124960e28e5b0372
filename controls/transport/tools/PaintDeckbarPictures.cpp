// Paints the transport bar's pictures at the sizes its layout places them: the six panel
// backgrounds, every button's strip of state pictures (normal, pressed and, for most buttons,
// disabled, one under another) with its symbol, the location display's backgrounds, the
// slider's channel, thumb and loop markers.
#include "controls/transport/DeckbarLayout.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cstdio>
#include <set>

namespace {

using namespace transport;

// Shared by the panel backgrounds and the slider's channel, which is filled with it so that it
// blends into the panel.
const QColor kPanel(58, 66, 84);
const QColor kInk(228, 234, 244);
const QColor kPlayingInk(120, 220, 120);
const QColor kRecordInk(220, 60, 60);

// The state is the row number Strip passes, so these cases fix the order of the rows.
QColor Face(int state) {
  switch (state) {
    case 1: return QColor(40, 46, 60);     // pressed
    case 2: return QColor(96, 100, 110);   // disabled
    default: return QColor(74, 84, 106);   // normal
  }
}

/// The symbol of `widget` in `box`.
void DrawSymbol(QPainter& painter, PanelWidget widget, bool on, const QRect& box) {
  // Leaves a quarter of the box free on each side: a box of 24 by 20 is inset by 6 and 5, which
  // gives a symbol of 12 by 10.
  const QRect r = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? kPlayingInk : kInk);
  // QRect's right() is left + width - 1, so the tip lies on the last column inside the rectangle,
  // halfway down.
  const auto triangle = [&](bool right, QRect t) {
    painter.drawPolygon(right ? QPolygon({t.topLeft(), QPoint(t.right(), t.center().y()), t.bottomLeft()})
                              : QPolygon({t.topRight(), QPoint(t.left(), t.center().y()), t.bottomRight()}));
  };
  switch (widget) {
    case kLargePlay:
    case kSmallPlay: triangle(true, r); break;
    case kLargeStop:
    case kSmallStop: painter.drawRect(r); break;
    case kRecordButton:
      // Replaces the brush set above: a lit record button is red where the others turn green.
      painter.setBrush(on ? kRecordInk : kInk);
      painter.drawEllipse(r);
      break;
    case kGoToStart:
      painter.drawRect(QRect(r.left(), r.top(), 2, r.height()));
      // The bar fills the first two columns and the triangle starts at the fourth, which leaves a
      // gap of one column.
      triangle(false, r.adjusted(3, 0, 0, 0));
      break;
    case kRewind:
    case kLocationBack: triangle(false, r); break;
    case kFastForward:
    case kLocationForward: triangle(true, r); break;
    case kLoopButton:
      // A ring needs an outline and no fill, the reverse of the pen and brush set for the other
      // symbols.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(on ? kPlayingInk : kInk, 2));
      painter.drawEllipse(r);
      break;
    case kLoopStart: painter.drawRect(QRect(r.left(), r.top(), 2, r.height())); break;
    // right() is the last column, so a bar two wide has to start one before it to end inside the
    // symbol.
    case kLoopEnd: painter.drawRect(QRect(r.right() - 1, r.top(), 2, r.height())); break;
    case kFullSpeed:
    case kHalfSpeed: painter.drawRect(QRect(r.left(), r.top(), widget == kFullSpeed ? r.width() : r.width() / 2, r.height())); break;
    default: break;
  }
}

// The file's name is the bare number, such as 3045, so the format has to be named: there is no
// suffix to take it from.
bool Save(const QString& folder, UINT id, const QImage& image) {
  return image.save(folder + QStringLiteral("/%1").arg(id), "PNG");
}

QImage Strip(PanelWidget widget, bool on, QSize size) {
  // With two states the disabled face is not painted. A button of 24 by 20 with three states gives
  // a strip of 24 by 60, whose last row starts at 40.
  const int states = WidgetStates(widget) == 0xE0 ? 3 : 2;
  QImage image(size.width(), size.height() * states, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A new QImage holds undefined pixels; the rows tile it completely, so each pixel gets a face
  // colour.
  for (int state = 0; state < states; ++state) {
    const QRect box(0, state * size.height(), size.width(), size.height());
    painter.fillRect(box, Face(state));
    DrawSymbol(painter, widget, on, box);
  }
  return image;
}

QImage Filled(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

} // namespace

// Returns 2 for a wrong argument count, 1 when a picture could not be saved and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/PNG");
  QDir().mkpath(folder);
  // Pattern 4's button fills the control; its resource pictures have pattern 1's size.
  const QSize smallButton = WidgetPlace(kSmallPlay, 1, {}).size();
  // Patterns may share a picture number: the first pattern to reach it paints it at its own size,
  // and later ones skip it.
  std::set<UINT> painted;
  // Save stands left of "&& ok" throughout, so the remaining pictures are still tried after a
  // failure, while ok stays false.
  bool ok = true;
  for (short pattern = 0; pattern < kPanelPatternCount; ++pattern) {
    if (const UINT background = BackgroundPicture(pattern); background && painted.insert(background).second)
      ok = Save(folder, background, Filled(PanelSize(pattern, {}), kPanel)) && ok;
    for (int i = 0; i < kLocationDisplayWidget; ++i) {
      const auto widget = static_cast<PanelWidget>(i);
      const QSize size = pattern == kPagePicturePattern ? smallButton : WidgetPlace(widget, pattern, {}).size();
      // Skipped before the number is entered in painted, so a later pattern that does place the
      // widget can still paint it.
      if (size.isEmpty()) continue;
      // Where both states share one number, the unlit picture is the one kept, as it comes first.
      for (bool on : {false, true}) {
        const UINT id = WidgetPicture(widget, pattern, on);
        if (painted.insert(id).second) ok = Save(folder, id, Strip(widget, on, size)) && ok;
      }
    }
    const QSize display = WidgetPlace(kLocationDisplayWidget, pattern, {}).size();
    if (!display.isEmpty() && painted.insert(WidgetPicture(kLocationDisplayWidget, pattern)).second)
      ok = Save(folder, WidgetPicture(kLocationDisplayWidget, pattern), Filled(display, QColor(20, 24, 30))) && ok;
  }
  // The slider: its channel (a groove along the middle), its thumb and the loop markers
  // (end, plain, start), whose pure red is transparent.
  QImage channel = Filled(WidgetPlace(kSliderWidget, 0, {}).size(), kPanel);
  // With a channel 20 high the groove covers rows 8 to 11. The temporary painter ends with this
  // statement, before the image is saved.
  QPainter(&channel).fillRect(QRect(8, channel.height() / 2 - 2, channel.width() - 16, 4), QColor(20, 24, 30));
  ok = Save(folder, WidgetPicture(kSliderWidget, 0), channel) && ok;
  ok = Save(folder, 3045, Filled(QSize(10, 16), kInk)) && ok;
  // Three rows of 10, each a bar 5 wide with 2 columns of red left on either side.
  QImage markers = Filled(QSize(9, 30), QColor(255, 0, 0));
  {
    QPainter painter(&markers);
    painter.fillRect(QRect(2, 0, 5, 10), kRecordInk);
    painter.fillRect(QRect(2, 10, 5, 10), kInk);
    painter.fillRect(QRect(2, 20, 5, 10), kPlayingInk);
  }
  ok = Save(folder, 3054, markers) && ok;
  return ok ? 0 : 1;
}
