// Paints the navigation control's pictures into the folder given, each as "BITMAP/<id>":
// the node images (16 x 16 on magenta, which the image list makes transparent) for packages,
// pages, elements, package and page groups and package and page trees, in three variants
// (viewable; without a view, greyed; not in the library, faded with a download arrow) and
// open forms; the heading tag; the two tab faces; the group header face; its drop-down arrow;
// and the tool-box picture.
#include "shared/picturetool/PictureTool.h"

#include <QPainter>

#include <utility>
#include <vector>

namespace {

// Draws every picture with QPainter from fixed coordinates and passes them as pairs of id and
// image to the folder for saving. main() lists the node pictures in a table; NodeImage() turns
// each row into a picture by choosing colours for the variant, painting the glyph and, where
// needed, adding an arrow. The remaining pictures have a function each. Those with see-through
// parts start on magenta, while the tab and header faces cover their whole area.
const QColor kMagenta(255, 0, 255);

/// A picture of `size` on magenta, which the image list makes transparent.
QImage OnMagenta(QSize size) { return picturetool::Filled(size, kMagenta, QImage::Format_RGB32); }

enum class Glyph { Package, Page, Element, Spare, PackageGroup, PageGroup, PackageTree, PageTree };
// The variant decides only the colours and the arrow; the glyph's shape is the same in all three.
enum class Variant { Viewable, NoView, NotInLibrary };

struct Tone {
  QColor fill;
  QColor line;
};

// The switch has no default, so a compiler can warn when a new variant lacks its colours. The
// return behind it is reached only by a value outside the enumeration.
Tone ToneOf(Variant variant) {
  switch (variant) {
    case Variant::Viewable: return {QColor(250, 208, 96), QColor(120, 80, 10)};
    case Variant::NoView: return {QColor(200, 200, 200), QColor(110, 110, 110)};
    case Variant::NotInLibrary: return {QColor(236, 236, 244), QColor(150, 150, 170)};
  }
  return {};
}

// Expects a painter on a 16 x 16 picture, as all coordinates are fixed. With a pen one pixel wide,
// drawRect() covers one pixel more than the width and height given: (2, 5, 11, 9) reaches column
// 13 and row 14. Only the package, the page and the two groups look different when open.
void PaintGlyph(QPainter& p, Glyph glyph, const Tone& tone, bool open) {
  p.setPen(QPen(tone.line, 1));
  p.setBrush(tone.fill);
  switch (glyph) {
    case Glyph::Package:
      p.drawRect(2, 5, 11, 9);
      p.drawLine(2, 5, 5, 2);
      p.drawLine(13, 5, 15, 2);
      p.drawLine(5, 2, 15, 2);
      if (open) p.drawLine(2, 5, 0, 8);
      break;
    case Glyph::Page: {
      p.drawPath(picturetool::Outline({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
      // Draws text lines at rows 5, 8 and 11. On an open page they end at column 8 instead of 11.
      for (int y = 5; y <= 11; y += 3) p.drawLine(5, y, open ? 8 : 11, y);
      break;
    }
    case Glyph::Element:
      p.drawEllipse(4, 4, 8, 8);
      break;
    case Glyph::Spare:
      p.drawRect(4, 4, 8, 8);
      break;
    case Glyph::PackageGroup:
    case Glyph::PageGroup: {
      p.drawRect(1, 4, 14, 10);
      p.drawRect(1, 2, 6, 2);
      if (open) p.drawLine(3, 7, 15, 7);
      // Package and page groups share the folder shape and differ in this small square, filled
      // with the line colour or with white. The brush must change after the folder is drawn, or
      // the folder would take the colour as well.
      p.setBrush(glyph == Glyph::PackageGroup ? tone.line : Qt::white);
      p.drawRect(6, 8, 4, 4);
      break;
    }
    case Glyph::PackageTree:
    case Glyph::PageTree:
      // Counts down so that the front card is painted last and covers the others: i = 2 lies at
      // (6, 8), i = 0 at (2, 2). The line added for a page tree then falls on the front card.
      for (int i = 2; i >= 0; --i) p.drawRect(2 + i * 2, 2 + i * 3, 9, 6);
      if (glyph == Glyph::PageTree) p.drawLine(4, 4, 9, 4);
      break;
  }
}

QImage NodeImage(Glyph glyph, Variant variant, bool open) {
  QImage image = OnMagenta(QSize(16, 16));
  // The painter's antialiasing stays off, as is its default. Smoothed edges would mix with the
  // magenta, and such pixels would no longer match the transparent colour and would show as a pink
  // rim.
  QPainter p(&image);
  PaintGlyph(p, glyph, ToneOf(variant), open);
  if (variant == Variant::NotInLibrary) {
    // A small download arrow: not in the library.
    p.setPen(QPen(QColor(40, 90, 200), 1));
    // Painted after the glyph, so that the arrow lies on top in the lower right corner.
    p.drawLine(12, 9, 12, 14);
    p.drawLine(10, 12, 12, 14);
    p.drawLine(14, 12, 12, 14);
  }
  return image;
}

QImage Heading() {
  QImage image = OnMagenta(QSize(16, 16));
  QPainter p(&image);
  p.setPen(QColor(30, 60, 130));
  p.setBrush(QColor(90, 140, 220));
  // A tag pointing right, with its tip at (14, 8); the white dot drawn next is its hole.
  p.drawPath(picturetool::Outline({{2, 4}, {10, 4}, {14, 8}, {10, 12}, {2, 12}}));
  p.setBrush(Qt::white);
  p.drawEllipse(4, 7, 2, 2);
  return image;
}

QImage TabFace(bool selected) {
  QImage image(64, 20, QImage::Format_RGB32);
  QPainter p(&image);
  // The shading runs from top to bottom over the full height of 20, and is lighter for the
  // selected tab.
  p.fillRect(image.rect(), picturetool::Shade(QPointF(0, 0), QPointF(0, 20),
                                              selected ? QColor(255, 255, 255) : QColor(200, 210, 228),
                                              selected ? QColor(221, 228, 240) : QColor(170, 182, 206)));
  p.setPen(QColor(90, 100, 130));
  // The outline goes up the left side, cuts both upper corners by two pixels and comes down the
  // right side at column 63, the last one.
  p.drawLine(0, 19, 0, 2);
  p.drawLine(0, 2, 2, 0);
  p.drawLine(2, 0, 61, 0);
  p.drawLine(61, 0, 63, 2);
  p.drawLine(63, 2, 63, 19);
  // Only a tab that is not selected is closed at the bottom. The selected one stays open there, so
  // it can run into the page below.
  if (!selected) p.drawLine(0, 19, 63, 19);
  return image;
}

QImage HeaderFace() {
  QImage image(120, 19, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(image.rect(), picturetool::Shade(QPointF(0, 0), QPointF(0, 19), QColor(248, 250, 253), QColor(200, 210, 228)));
  p.setPen(QColor(90, 100, 130));
  // 119 x 18 is one less than the picture each way, because the outline adds a pixel; the full
  // size would put the right and bottom lines outside.
  p.drawRect(0, 0, 119, 18);
  return image;
}

QImage DropDownArrow() {
  QImage image = OnMagenta(QSize(16, 11));
  QPainter p(&image);
  // Without a pen the triangle is only its filling, and no outline widens it.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const QPointF points[] = {{3, 3}, {13, 3}, {8, 8}};
  p.drawPolygon(points, 3);
  return image;
}

QImage ToolBox() {
  // This picture lies on light grey, not magenta, so it does not go through OnMagenta().
  QImage image = picturetool::Filled(QSize(16, 15), QColor(192, 192, 192), QImage::Format_RGB32);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(1, 1, 13, 12);
  p.drawLine(3, 4, 7, 4);
  p.drawLine(5, 7, 11, 7);
  p.drawLine(5, 10, 11, 10);
  return image;
}

} // namespace

int main(int argc, char** argv) {
  return picturetool::RunPictureTool(argc, argv, QStringLiteral("BITMAP"), [](const picturetool::PictureFolder& folder) {
    struct Node {
      int id;
      Glyph glyph;
      Variant variant;
      bool open;
    };
    using G = Glyph;
    using V = Variant;
    // The ids follow no formula, so each picture is listed with its own. An id becomes the
    // picture's name and must be used only once, also against the six added below the loop. Open
    // forms exist only in the viewable variant, and there are none for the two trees.
    const Node nodes[] = {
        {201, G::Package, V::Viewable, false},      {202, G::Page, V::Viewable, false},
        {203, G::Element, V::Viewable, false},      {228, G::Spare, V::Viewable, false},
        {204, G::PackageGroup, V::Viewable, false}, {205, G::PageGroup, V::Viewable, false},
        {206, G::PackageTree, V::Viewable, false},  {207, G::PageTree, V::Viewable, false},
        {211, G::Package, V::NoView, false},        {214, G::Page, V::NoView, false},
        {210, G::Element, V::NoView, false},        {212, G::PackageGroup, V::NoView, false},
        {215, G::PageGroup, V::NoView, false},      {213, G::PackageTree, V::NoView, false},
        {216, G::PageTree, V::NoView, false},       {219, G::Package, V::NotInLibrary, false},
        {222, G::Page, V::NotInLibrary, false},     {217, G::Element, V::NotInLibrary, false},
        {220, G::PackageGroup, V::NotInLibrary, false}, {223, G::PageGroup, V::NotInLibrary, false},
        {221, G::PackageTree, V::NotInLibrary, false},  {224, G::PageTree, V::NotInLibrary, false},
        {225, G::Package, V::Viewable, true},       {227, G::Page, V::Viewable, true},
        {231, G::Element, V::Viewable, true},       {232, G::PackageGroup, V::Viewable, true},
        {260, G::PageGroup, V::Viewable, true},     {240, G::Spare, V::NoView, false},
    };
    std::vector<std::pair<int, QImage>> pictures;
    for (const Node& node : nodes) pictures.emplace_back(node.id, NodeImage(node.glyph, node.variant, node.open));
    pictures.emplace_back(239, Heading());
    pictures.emplace_back(243, TabFace(true));
    pictures.emplace_back(244, TabFace(false));
    pictures.emplace_back(263, HeaderFace());
    pictures.emplace_back(285, DropDownArrow());
    pictures.emplace_back(1, ToolBox());
    // The result of saving is handed back through RunPictureTool() to main().
    return folder.SaveAll(pictures);
  });
}
