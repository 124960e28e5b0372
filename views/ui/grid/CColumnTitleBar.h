#pragma once
// CColumnTitleBar: the 22-pixel bar of captions above the parameter grid. Dragging a caption
// moves its column to the column it is dropped on (right of the last one: to the end);
// dragging a column's right border resizes it; a double click on a border fits the column to
// its texts. It scrolls horizontally in step with the grid. [UI thread]

#include "views/ui/strip/CDragStripWnd.h"

#include <QFont>

namespace views {

class CTrkParamGrid;

class CColumnTitleBar final : public CDragStripWnd {
 public:
  static constexpr int kHeight = 22;

  /// The bar of `grid`, which outlives it.
  explicit CColumnTitleBar(CTrkParamGrid& grid);

  /// Shows the bar as a child of `view` at (x, y), `width` (plus a bar's room) x 22.
  bool Create(QWidget* view, int x, int y, int width);

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  /// (column << 16) + kind: 2 near a column's right edge, 1 inside a caption, 0 right of them.
  std::int32_t HitTest(int x, int y) override;
  /// A drop moves the pressed column, a resize step widens it, a double click fits it.
  void OnDragAction(int phase, int x, int y) override;
  /// The pressed caption's span over the bar's height.
  QRect GetItemRect(int x, int y) override;

  void mousePressEvent(QMouseEvent* event) override;

 private:
  CTrkParamGrid& m_grid;
  QFont m_font;
  std::int32_t m_pressedColumn = -1;
};

} // namespace views
