#pragma once
// BarDrag: lets a dockable tool bar be dragged from any point of it, not only by its handle.
// A left press on the bar's own area (its buttons and fields keep their presses) starts Qt's
// move of the bar as a press on the handle would, keeping the grabbed point under the cursor;
// Start does the same for a point a hosted control reports. Escape or the right button during
// the drag puts the frame's bars back where they were. The drag itself, docking and floating
// stay Qt's. [UI thread]

#include <QByteArray>
#include <QObject>
#include <QPoint>

class QMainWindow;
class QProxyStyle;
class QToolBar;

namespace app {

class BarDrag final : public QObject {
 public:
  /// Attaches to `bar`, which owns the object.
  explicit BarDrag(QToolBar& bar);

  /// Starts the drag from `barPoint` (the bar's coordinates) while the left button is down;
  /// false when the bar cannot move (not movable, or not in a main window).
  bool Start(QPoint barPoint);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMainWindow* Frame() const;
  /// Ends the drag: Qt's part by the release of the left button, and with `cancel` the bars'
  /// places from before it.
  void End(bool cancel);

  QToolBar& m_bar;
  QProxyStyle* m_style;
  bool m_starting = false;
  bool m_dragging = false;
  QByteArray m_placesBefore;  ///< the frame's bar state when the drag started
};

} // namespace app
