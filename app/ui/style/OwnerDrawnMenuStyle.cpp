/*
 * Paints and measures menu items in place of the base style, and gives a tree of menus that look.
 * MakeOwnerDrawn installs one shared style object and puts the pictures on the actions. Qt then
 * asks sizeFromContents for each item's room and drawControl for its painting, which passes
 * through DrawItem to DrawText. The style keeps no state of its own, but its measuring and
 * painting rely on the same margins and must change together. Separators and other controls go to
 * QProxyStyle.
 */
#include "app/ui/style/OwnerDrawnMenuStyle.h"

#include "app/ui/FrameMenu.h"
#include "app/ui/style/ToolBarImages.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <qdrawutil.h>

#include <algorithm>

namespace app {

namespace {

constexpr int kSize = OwnerDrawnMenuStyle::kImageSize;

/// A one-pixel 3-D frame: `sunken` puts the shadow top-left and the light bottom-right.
void DrawFrame(QPainter* painter, const QRect& box, const QPalette& palette, bool sunken) {
  // No fill brush is passed, so the background painted before stays visible inside the frame.
  qDrawShadeRect(painter, box, palette, sunken, 1);
}

/// The black check mark of a checked item without a picture, at its picture's place.
void DrawCheckMark(QPainter* painter, int x, int y) {
  painter->setPen(QPen(Qt::black, 1));
  // Three copies of the same tick, each a pixel lower, make the stroke three pixels thick; it
  // spans y + 3 to y + 10, inside the 16-pixel picture.
  for (int k = 0; k < 3; ++k) {
    const QPoint points[] = {{x + 4, y + 6 + k}, {x + 6, y + 8 + k}, {x + 11, y + 3 + k}};
    painter->drawPolyline(points, 3);
  }
}

void DrawText(QPainter* painter, const QStyleOptionMenuItem& item, bool selected, bool enabled) {
  const QPalette& palette = item.palette;
  QColor colour = palette.color(QPalette::Active, QPalette::WindowText);
  if (selected) colour = Qt::white;
  // Tested last so that a disabled item keeps its disabled colour even while selected.
  if (!enabled) colour = palette.color(QPalette::Disabled, QPalette::WindowText);
  painter->setPen(colour);
  painter->setFont(item.font);
  // The text keeps clear of the picture column by 22 pixels on the left and of the sub-menu arrow
  // by 16 on the right.
  const QRect area = item.rect.adjusted(kSize + 6, 0, -OwnerDrawnMenuStyle::kColumnGap, 0);
  // The part after the first tab is the shortcut: "Open\tCtrl+O" draws "Open" at the left and
  // "Ctrl+O" at the right.
  const qsizetype tab = item.text.indexOf('\t');
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  painter->drawText(area, flags | Qt::AlignLeft, tab < 0 ? item.text : item.text.left(tab));
  if (tab >= 0) painter->drawText(area, flags | Qt::AlignRight, item.text.mid(tab + 1));
}

void DrawItem(QPainter* painter, const QStyleOptionMenuItem& item) {
  const QRect& r = item.rect;
  const QPalette& palette = item.palette;
  const bool selected = item.state & QStyle::State_Selected;
  const bool enabled = item.state & QStyle::State_Enabled;
  const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
  const bool hasImage = !item.icon.isNull();
  const QColor caption = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor face = palette.color(QPalette::Window);
  const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
  const int left = r.left();
  if (checked) {
    const int y = r.center().y() - kSize / 2;
    painter->fillRect(r, face);
    // The highlight starts at left + 21, just past the frame's right edge at left + 19, so the
    // picture stays on the plain face colour.
    if (selected) painter->fillRect(QRect(QPoint(left + kSize + 5, r.top()), r.bottomRight()), caption);
    DrawFrame(painter, QRect(QPoint(left + 1, y - 2), QPoint(left + kSize + 3, y + kSize + 1)), palette, true);
    if (hasImage) item.icon.paint(painter, QRect(left + 2, y, kSize, kSize), Qt::AlignCenter, mode);
    else DrawCheckMark(painter, left + 2, y);
  } else {
    const int y = r.center().y() - kSize / 2 + 1;
    painter->fillRect(r, face);
    if (selected) {
      const QRect box(QPoint(left + 1, y - 3), QPoint(left + kSize + 4, y + kSize));
      if (hasImage && enabled) DrawFrame(painter, box, palette, false);
      // With a picture the highlight starts at left + 21, as for a checked item, even when a
      // disabled item gets no frame; without one it covers the empty picture column too.
      painter->fillRect(QRect(QPoint(hasImage ? box.right() + 1 : left, r.top()), r.bottomRight()), caption);
    }
    if (hasImage) item.icon.paint(painter, QRect(left + 2, y, kSize, kSize), Qt::AlignCenter, mode);
  }
  DrawText(painter, item, selected, enabled);
}

} // namespace

OwnerDrawnMenuStyle::OwnerDrawnMenuStyle() = default;

void OwnerDrawnMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // DrawText changes the pen and font, so the painter is restored before the base style draws the
  // arrow.
  painter->save();
  DrawItem(painter, *item);
  painter->restore();
  // A pop-up's arrow is the application style's.
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    QStyleOption arrow = *option;
    // The arrow takes right - 12 to right - 3, within the 16 pixels DrawText leaves free.
    arrow.rect = QRect(option->rect.right() - kColumnGap + 4, option->rect.top(), kColumnGap - 6,
                       option->rect.height());
    const PrimitiveElement direction =
        option->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight;
    QProxyStyle::drawPrimitive(direction, &arrow, painter, widget);
  }
}

QSize OwnerDrawnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator)
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  // QMenu gives every item the width of the widest, as the measured columns only grow.
  const QFontMetrics metrics(item->font);
  const qsizetype tab = item->text.indexOf('\t');
  const int label = metrics.horizontalAdvance(tab < 0 ? item->text : item->text.left(tab)) + 4;
  const int shortcut = tab < 0 ? 4 : metrics.horizontalAdvance(item->text.mid(tab + 1)) + 4;
  const int menuHeight = QProxyStyle::sizeFromContents(type, option, size, widget).height();
  // The fixed 38 pixels equal DrawText's two margins. A label of 40 and a shortcut of 30 give 44 +
  // 34 + 38 = 116, which leaves 78 for the text and so a gap of 8 between the two.
  return {kImageSize + kColumnGap + label + shortcut + 6, std::max(kImageSize + 4, menuHeight)};
}

int OwnerDrawnMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
  // A null widget fails the cast and gets the base style's size, as does any widget that is not a
  // menu.
  if (metric == PM_SmallIconSize && qobject_cast<const QMenu*>(widget)) return kImageSize;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void MakeOwnerDrawn(QMenu* menu, OwnerDrawnMenuStyle& style) {
  // setStyle takes no ownership and does not reach child widgets, hence the recursion into each
  // sub-menu.
  menu->setStyle(&style);
  for (QAction* action : menu->actions()) {
    if (QMenu* popup = action->menu()) {
      MakeOwnerDrawn(popup, style);
    } else if (const std::uint16_t command = CommandOf(action)) {
      // A command without a picture keeps whatever icon its action already has.
      if (const QIcon image = ToolBar128Image(command); !image.isNull()) action->setIcon(image);
    }
  }
}

} // namespace app
