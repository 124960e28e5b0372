#pragma once
// A side bar of the main frame: a vertical strip left or right of the inner frame that stacks
// panes, scrolls them when they do not fit, and collapses to a thin edge through a collapse
// tab on its inner side. [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"

#include <QScrollBar>

#include <functional>
#include <vector>

namespace windows {

class CSideBar final : public QWidget {
 public:
  /// `side` 1 left, 2 right; `relayout` lays the main frame out again.
  CSideBar(QWidget* frame, int side, const CWMSkin* skin, std::function<void()> relayout);

  int Side() const { return m_side; }
  int Width() const { return m_collapsed ? 0 : m_width; }
  bool Collapsed() const { return m_collapsed; }
  bool Shown() const { return m_shown; }
  void SetShown(bool shown);
  /// 0 collapses; any other width expands, becomes the width and the restore width.
  void SetWidth(int width);
  void Toggle();
  void SetFill(bool fill) { m_fill = fill; LayOutPanes(); }
  /// The width the main frame keeps for the bar.
  int ReservedWidth() const;

  /// Panes (children of the bar), in order; not owned.
  void AddPane(QWidget* pane);
  void RemovePane(QWidget* pane);
  /// Places the panes, showing or hiding the scroll bar as needed.
  void LayOutPanes();
  QScrollBar* ScrollBar() const { return m_scroll; }
  CWMToggleButton* CollapseTab() const { return m_collapse; }
  CWMToolTip* ToolTip() const { return m_toolTip; }
  /// Places the collapse tab on the bar's inner edge.
  void PlaceCollapseTab();
  void SkinUpdated();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PlaceScrollBar();

  int m_side;
  const CWMSkin* m_skin;
  std::function<void()> m_relayout;
  int m_width = 100;
  int m_restoreWidth = 0;
  bool m_fill = false;
  bool m_shown = false;
  bool m_collapsed = false;
  std::vector<QWidget*> m_panes;
  QScrollBar* m_scroll;
  CWMToggleButton* m_collapse;
  CWMToolTip* m_toolTip;
};

} // namespace windows
