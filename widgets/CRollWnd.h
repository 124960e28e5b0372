#pragma once
// CRollWnd: the base of the views' scrolling panes. It keeps a scroll origin in pixels (never
// negative), paints by filling the background and then calling Draw with the area to draw,
// and scrolls by moving the pixels already shown, so only the uncovered strip is drawn again.
// A pane that stands for a window with scroll bars is made wider by the extent of a vertical
// bar, which the neighbouring pane covers, as the views' layout expects. [UI thread]

#include "platform/com/GdiTypes.h"
#include "platform/com/WinTypes.h"

#include <QColor>
#include <QWidget>

namespace widgets {

class CRollWnd : public QWidget {
 public:
  /// The scroll-bar bits of a creation style, valued as the platform's.
  static constexpr UINT kHorzScroll = 0x00100000;
  static constexpr UINT kVertScroll = 0x00200000;

  explicit CRollWnd(QWidget* parent = nullptr);

  /// Makes the pane a shown child of `parent` at (x, y), `width` plus a vertical bar's extent
  /// wide and `height` high, keeping the scroll-bar bits of `style`. 1 on success.
  BOOL CreateWithScrollBars(QWidget* parent, int x, int y, int width, int height, UINT style);
  /// Moves the pane to (x, y), `width` plus a vertical bar's extent wide.
  void MoveKeepingScrollBar(int x, int y, int width, int height);
  /// The scroll-bar bits kept from the creation style.
  UINT ScrollBarBits() const { return m_scrollBits; }
  /// The extent of a vertical scroll bar in the pane's style.
  int ScrollBarExtent() const;

  virtual QPoint GetScrollOrigin() const { return m_origin; }
  /// Moves the origin by (dx, dy), neither coordinate below 0, and shows the content there.
  virtual void ScrollContents(int dx, int dy);
  /// `rect` with its edges brought to the client area: left, top and right below 0 become -1;
  /// left and right past the right edge become right + 1; top and bottom past the bottom edge
  /// bottom + 1; a bottom above the top edge the client top (edges as the platform's RECT).
  RECT ClampToClient(const RECT& rect) const;

  void SetBackgroundColour(const QColor& colour);
  const QColor& BackgroundColour() const { return m_background; }

 protected:
  /// Draws the content over `clip` (client coordinates); the background is filled already.
  virtual void Draw(QPainter& painter, const QRect& clip);

  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint m_origin;
  UINT m_scrollBits = 0;
  QColor m_background{0xFF, 0xFF, 0xFF};
};

} // namespace widgets
