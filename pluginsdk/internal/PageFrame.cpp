#include "pluginsdk/internal/PageFrame.h"

#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/CBaseView.h"
#include "pluginsdk/ScrollRules.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace pluginsdk::internal {

namespace {

/// The page's background.
const QColor kBackground(221, 227, 239);

} // namespace

PageFrame::PageFrame(CBasePropPage& page, QWidget* parent)
    : QWidget(parent),
      m_page(page),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)) {
  setObjectName(QStringLiteral("CBasePropPage"));
  m_horizontal->hide();
  m_vertical->hide();
  Connect(m_horizontal, SB_HORZ);
  Connect(m_vertical, SB_VERT);
}

PageFrame::~PageFrame() { delete m_view; }

void PageFrame::Connect(QScrollBar* bar, int which) {
  // The bar has moved its slider by its own rule when the action arrives, but its value is
  // still the old one: the page's rule replaces that slider position before the bar applies it.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, which](int action) {
    const int code = ScrollCodeOfAction(action);
    if (code < 0) return;
    bar->setSliderPosition(m_page.ScrollByCode(code, bar->sliderPosition(), which));
  });
  connect(bar, &QAbstractSlider::valueChanged, this, [this] { m_page.SyncScrollPos(); });
}

QScrollBar* PageFrame::Bar(int bar) const { return bar == SB_VERT ? m_vertical : m_horizontal; }

int PageFrame::BarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

PageFrame* PageFrame::Of(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* frame = dynamic_cast<PageFrame*>(w)) return frame;
  }
  return nullptr;
}

void PageFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
}

void PageFrame::resizeEvent(QResizeEvent*) { m_page.OnFrameResized(); }

void PageFrame::wheelEvent(QWheelEvent* event) {
  if (m_page.OnMouseWheel(event->angleDelta().y()))
    event->accept();
  else
    event->ignore();
}

} // namespace pluginsdk::internal
