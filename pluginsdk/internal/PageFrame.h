#pragma once
// The frame widget of an active CBasePropPage: the page's view and its two scroll bars, the
// page's background and the wheel. It forwards what happens to it to its page, which owns
// every scrolling decision. [UI thread]

#include <QWidget>

class QScrollBar;

namespace pluginsdk {

class CBasePropPage;
class CBaseView;

namespace internal {

class PageFrame final : public QWidget {
 public:
  PageFrame(CBasePropPage& page, QWidget* parent);
  /// Destroys the view while the frame is whole, so that the view can still reach the page.
  ~PageFrame() override;

  CBasePropPage& Page() const { return m_page; }
  /// The frame's view (set once after creation), or null.
  CBaseView* View() const { return m_view; }
  void SetView(CBaseView* view) { m_view = view; }
  QScrollBar* Bar(int bar) const;
  /// The thickness of a vertical bar's width and a horizontal bar's height.
  int BarExtent() const;

  /// The frame of `widget`: the first PageFrame among it and its ancestors, or null.
  static PageFrame* Of(QWidget* widget);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Connect(QScrollBar* bar, int which);

  CBasePropPage& m_page;
  CBaseView* m_view = nullptr;
  QScrollBar* m_horizontal;
  QScrollBar* m_vertical;
};

} // namespace internal

} // namespace pluginsdk
