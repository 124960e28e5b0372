#pragma once
// CTbToolBar: a dockable tool bar that floats in a tool window with or without a caption, as
// its flag says, and hears when it was floated or docked (a hosted page re-lays itself there).
// A double-click toggles between the last floating point and the last dock place; a press
// anywhere on the bar drags it, the drag itself being Qt's.

#include <QPoint>
#include <QToolBar>

namespace app {

class BarDrag;

class CTbToolBar : public QToolBar {
 public:
  CTbToolBar(bool hasCaption, QWidget* parent = nullptr);

  bool HasCaption() const { return m_hasCaption; }
  /// Allows docking at `areas` (the floating window is always allowed).
  void EnableDocking(Qt::ToolBarAreas areas);
  /// Floats the bar at `screenPoint` (top-left of the floating window). [UI thread]
  void FloatAt(QPoint screenPoint);
  /// Docks the bar back at its last dock place.
  void Redock();
  /// The bar's drag from any point of it.
  BarDrag& Drag() { return *m_drag; }

 protected:
  /// After the bar was floated (its window carries its caption or not by then).
  virtual void OnFloat() = 0;
  /// After the bar was docked.
  virtual void OnDock() = 0;

  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void OnTopLevelChanged(bool floating);
  void ApplyFloatingFrame();
  QMainWindow* Frame() const;

  bool m_hasCaption;
  BarDrag* m_drag;  // a child of the bar
  QPoint m_lastFloatPoint;
  bool m_hasFloatPoint = false;
  Qt::ToolBarArea m_lastDockArea = Qt::TopToolBarArea;
};

} // namespace app
