#pragma once
// OwnerDrawnMenuStyle: the look of the frame's menus. Each command item has an image column
// (the picture of the tool-bar button of the same command, or an empty column), a checked item
// shows its picture, or a check mark without one, inside a sunken frame, the selected item lies
// on the caption colour with a raised frame round its picture, and the shortcut follows the
// label right-aligned. Everything else is drawn by the application's style.

#include <QProxyStyle>

class QMenu;

namespace app {

class OwnerDrawnMenuStyle final : public QProxyStyle {
 public:
  /// The gap between the label and the shortcut column, and the image column's picture size.
  static constexpr int kColumnGap = 16;
  static constexpr int kImageSize = 16;

  OwnerDrawnMenuStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

/// Gives `menu` and every sub-menu under it the look of `style` (which must outlive them) and
/// every command item the picture of its tool bar 128 button. Items added later need another
/// call. [UI thread]
void MakeOwnerDrawn(QMenu* menu, OwnerDrawnMenuStyle& style);

} // namespace app
