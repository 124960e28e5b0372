#pragma once
// PageControlWidget: the window of a page control. Where the page gives the control no size,
// the container lays it out at the control's extent, which the control hands its window as
// the natural size. [UI thread]

#include <QSize>
#include <QWidget>

namespace pagehost {

class PageControlWidget : public QWidget {
 public:
  using QWidget::QWidget;

  /// The size a page gets when it gives none (the control's extent).
  void SetNaturalSize(const QSize& size) { m_natural = size; }
  QSize sizeHint() const override { return m_natural; }

 private:
  QSize m_natural;
};

} // namespace pagehost
