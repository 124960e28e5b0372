#pragma once
// CTrkStrip: the "Trk" strip of the parameter view: one cell per visible row showing the
// track's number in the song, or a folder's icon, with tree marks down the left edge beside
// the tracks of an open folder. A click makes a track current or opens and closes a folder;
// dragging a row's bottom border resizes the row, dragging a row drops its tracks behind the
// row let go on (above the first row: at the top of the song); a double click selects the
// track's blocks. [UI thread]

#include "views/ui/strip/CDragStripWnd.h"

#include <QFont>

namespace views {

class CTrkObj;
class CTrkParamView;

class CTrkStrip final : public CDragStripWnd {
 public:
  /// The strip of `view`, which outlives it.
  explicit CTrkStrip(CTrkParamView& view);

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  /// (visible row << 16) + kind: 2 on a row's bottom border, 1 elsewhere in a row, 0 below.
  std::int32_t HitTest(int x, int y) override;
  /// Resize steps grow the pressed row by the distance moved; a drop moves its tracks.
  void OnDragAction(int phase, int x, int y) override;
  /// The strip's width over the visible row at y.
  QRect GetItemRect(int x, int y) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void DrawCell(QPainter& painter, const QRect& cell, const CTrkObj& row, bool current);
  void DrawTreeMark(QPainter& painter, const QRect& cell, bool lastChild);

  CTrkParamView& m_view;
  QFont m_font;
  std::int32_t m_pressRow = -1;
};

} // namespace views
