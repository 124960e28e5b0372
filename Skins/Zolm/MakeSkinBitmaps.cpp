// Paints the bitmaps of the Zolm skin into a folder: the frame pictures, caption and menu
// buttons, tabs and status pictures that skin.xml names. Buttons are drawn on white, the
// colour key that cuts their shape.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kNavy(58, 76, 114);
const QColor kSteel(110, 140, 190);
const QColor kMist(231, 234, 241);
const QColor kGlyph(244, 244, 244);

bool Save(const QString& folder, const char* name, const QImage& image) {
  // 24-bit pictures: the skin reader keys against exact colours.
  return image.convertToFormat(QImage::Format_RGB888).save(folder + "/" + name, "BMP");
}

QImage Canvas(int w, int h, const QColor& fill = Qt::white) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// The main frame: a navy band at the top, light borders and a mist centre.
QImage MainFrame() {
  QImage image = Canvas(1000, 736, kMist);
  QPainter p(&image);
  QLinearGradient top(0, 0, 0, 44);
  top.setColorAt(0, kSteel);
  top.setColorAt(1, kNavy);
  p.fillRect(0, 0, 1000, 44, top);
  p.fillRect(0, 44, 6, 736, kNavy);
  p.fillRect(994, 44, 6, 736, kNavy);
  p.fillRect(0, 706, 1000, 30, kNavy);
  p.setPen(QColor(194, 198, 210));
  p.drawLine(0, 43, 999, 43);
  // Picture corners: one pixel each that a test can recognise.
  image.setPixel(0, 0, qRgb(10, 20, 30));
  image.setPixel(999, 735, qRgb(30, 20, 10));
  return image;
}

QImage ToolFrame(const QColor& band) {
  QImage image = Canvas(200, 120, kMist);
  QPainter p(&image);
  p.fillRect(0, 0, 200, 24, band);
  p.fillRect(0, 24, 4, 96, band);
  p.fillRect(196, 24, 4, 96, band);
  p.fillRect(0, 116, 200, 4, band);
  return image;
}

enum class Glyph { Close, Maximize, Restore, Minimize, Return, Back, Forward };

// A round 15-pixel caption button on white with its glyph.
QImage CaptionButton(Glyph glyph, const QColor& fill) {
  QImage image = Canvas(15, 15);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(0, 0, 14, 14);
  // The glyph is off-white: pure white is the key, and a glyph in it would cut holes in the
  // button's shape through which a click reaches the window behind.
  p.setPen(QPen(kGlyph, 1.5));
  switch (glyph) {
    case Glyph::Close: p.drawLine(4, 4, 10, 10); p.drawLine(10, 4, 4, 10); break;
    case Glyph::Maximize: p.drawRect(4, 4, 6, 6); break;
    case Glyph::Restore: p.drawRect(3, 5, 5, 5); p.drawLine(6, 3, 11, 3); p.drawLine(11, 3, 11, 8); break;
    case Glyph::Minimize: p.drawLine(4, 10, 10, 10); break;
    case Glyph::Return: p.drawLine(4, 5, 10, 5); p.drawLine(4, 5, 7, 10); p.drawLine(10, 5, 7, 10); break;
    case Glyph::Back: p.drawLine(9, 3, 5, 7); p.drawLine(5, 7, 9, 11); break;
    case Glyph::Forward: p.drawLine(5, 3, 9, 7); p.drawLine(9, 7, 5, 11); break;
  }
  return image;
}

QImage RoundedButton(int w, int h, const QColor& fill, bool squareBottom) {
  QImage image = Canvas(w, h);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, w - 1, h - (squareBottom ? 0 : 1)), 4, 4);
  p.drawPath(path);
  if (squareBottom) p.fillRect(0, h / 2, w - 1, h - h / 2, fill);
  return image;
}

QImage Filled(int w, int h, const QColor& colour) { return Canvas(w, h, colour); }

QImage Arrow(bool left) {
  QImage image = Canvas(12, 30);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  p.drawRoundedRect(QRectF(0, 0, 11, 29), 3, 3);
  // The glyph is off-white: pure white is the key, and a glyph in it would cut holes in the
  // button's shape through which a click reaches the window behind.
  p.setPen(QPen(kGlyph, 1.5));
  if (left) { p.drawLine(8, 10, 4, 15); p.drawLine(4, 15, 8, 20); }
  else { p.drawLine(4, 10, 8, 15); p.drawLine(8, 15, 4, 20); }
  return image;
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <skin folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QColor up = kSteel, down = kNavy, over = QColor(150, 175, 220);
  struct Named { const char* name; QImage image; };
  const Named pictures[] = {
      {"mainframe.bmp", MainFrame()},
      {"toolframe.bmp", ToolFrame(kNavy)},
      {"dockframe.bmp", ToolFrame(kSteel)},
      {"exit_up.bmp", CaptionButton(Glyph::Close, QColor(200, 70, 60))},
      {"exit_down.bmp", CaptionButton(Glyph::Close, QColor(150, 40, 30))},
      {"exit_over.bmp", CaptionButton(Glyph::Close, QColor(230, 100, 90))},
      {"max_up.bmp", CaptionButton(Glyph::Maximize, up)},
      {"max_down.bmp", CaptionButton(Glyph::Maximize, down)},
      {"max_over.bmp", CaptionButton(Glyph::Maximize, over)},
      {"restore_up.bmp", CaptionButton(Glyph::Restore, up)},
      {"restore_down.bmp", CaptionButton(Glyph::Restore, down)},
      {"restore_over.bmp", CaptionButton(Glyph::Restore, over)},
      {"min_up.bmp", CaptionButton(Glyph::Minimize, up)},
      {"min_down.bmp", CaptionButton(Glyph::Minimize, down)},
      {"min_over.bmp", CaptionButton(Glyph::Minimize, over)},
      {"return_up.bmp", CaptionButton(Glyph::Return, up)},
      {"return_down.bmp", CaptionButton(Glyph::Return, down)},
      {"return_over.bmp", CaptionButton(Glyph::Return, over)},
      {"back_up.bmp", CaptionButton(Glyph::Back, up)},
      {"back_down.bmp", CaptionButton(Glyph::Back, down)},
      {"back_over.bmp", CaptionButton(Glyph::Back, over)},
      {"forward_up.bmp", CaptionButton(Glyph::Forward, up)},
      {"forward_down.bmp", CaptionButton(Glyph::Forward, down)},
      {"forward_over.bmp", CaptionButton(Glyph::Forward, over)},
      {"title.bmp", Filled(120, 18, kNavy)},
      {"firstmenu_up.bmp", RoundedButton(60, 16, kNavy, false)},
      {"firstmenu_down.bmp", RoundedButton(60, 16, QColor(30, 40, 70), false)},
      {"firstmenu_over.bmp", RoundedButton(60, 16, kSteel, false)},
      {"menu_up.bmp", RoundedButton(56, 16, kNavy, false)},
      {"menu_down.bmp", RoundedButton(56, 16, QColor(30, 40, 70), false)},
      {"menu_over.bmp", RoundedButton(56, 16, kSteel, false)},
      {"tab_up.bmp", RoundedButton(90, 20, QColor(194, 198, 210), true)},
      {"tab_down.bmp", RoundedButton(90, 20, kMist, true)},
      {"tab_over.bmp", RoundedButton(90, 20, QColor(214, 218, 230), true)},
      {"hideleft_up.bmp", Arrow(true)},
      {"hideright_up.bmp", Arrow(false)},
      {"lock_up.bmp", RoundedButton(14, 14, QColor(90, 160, 90), false)},
      {"lock_down.bmp", RoundedButton(14, 14, QColor(120, 120, 120), false)},
      {"online_up.bmp", RoundedButton(14, 14, QColor(90, 160, 90), false)},
      {"online_down.bmp", RoundedButton(14, 14, QColor(120, 120, 120), false)},
      {"progress.bmp", Filled(90, 8, kSteel)},
      {"grabber.bmp", RoundedButton(10, 10, kSteel, false)},
      {"activeitem.bmp", RoundedButton(8, 8, kNavy, false)},
      {"webstatus.bmp", RoundedButton(200, 18, kNavy, false)},
  };
  for (const Named& picture : pictures) {
    if (!Save(folder, picture.name, picture.image)) {
      std::fprintf(stderr, "cannot write %s\n", picture.name);
      return 1;
    }
  }
  return 0;
}
