/*
 * Draws progress over a label of the status bar by laying a child widget on it and filling a share
 * of its width. SetRange sets the limits that SetPos scales against, so it must come first: the
 * initial range 0 to 0 draws nothing. SetPos creates the bar on demand, and End, also run by the
 * destructor, removes it and clears the labels.
 */
#include "app/ui/CStatusProgress.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

namespace app {

namespace {

/// The bar: the filled part in the caption (highlight) colour, the rest in the button face.
class ProgressFill final : public QWidget {
 public:
  explicit ProgressFill(QWidget* parent) : QWidget(parent) {}
  void SetFilled(int pixels) {
    m_filled = pixels;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, m_filled, height()), palette().color(QPalette::Active, QPalette::Highlight));
    painter.fillRect(QRect(m_filled, 0, width() - m_filled, height()), palette().color(QPalette::Button));
  }

 private:
  int m_filled = 0;
};

} // namespace

CStatusProgress::CStatusProgress(QStatusBar* bar) : m_bar(bar) {}

CStatusProgress::~CStatusProgress() { End(); }

QLabel* CStatusProgress::Pane(int pane) const {
  if (!m_bar || pane < 0) return nullptr;
  // Looked up on each call, so labels added or removed in between are respected.
  const QList<QLabel*> panes = m_bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  return pane < panes.size() ? panes[pane] : nullptr;
}

void CStatusProgress::SetPaneText(int pane, const QString& text) {
  if (QLabel* label = Pane(pane)) {
    label->setText(text);
    // Paints at once, since a busy caller may not return to the event loop.
    label->repaint();
  }
}

void CStatusProgress::SetRange(std::int32_t minimum, std::int32_t maximum) {
  m_minimum = std::max(minimum, 0);
  // A range of -5 to -10 becomes 0 to 0, which SetPos takes as empty.
  m_maximum = std::max(std::max(maximum, 0), m_minimum);
}

void CStatusProgress::SetPos(int pane, std::int32_t position) {
  QLabel* label = Pane(pane);
  if (!label || m_minimum >= m_maximum) return;
  position = std::max(position, m_minimum);
  const QRect area = label->rect().adjusted(2, 2, -2, -2);
  const std::int64_t width = std::max(area.width(), 0);
  // Computed in 64 bits because position times width can overflow 32. Range 100 to 300, position
  // 150 and width 80 give 50 * 80 / 200 = 20 pixels.
  const std::int64_t filled = std::min<std::int64_t>(
      (static_cast<std::int64_t>(std::min(position, m_maximum)) - m_minimum) * width /
          (static_cast<std::int64_t>(m_maximum) - m_minimum),
      width);
  // Moving to another pane needs a new child; the guarded pointer is also null if the old label
  // took the bar with it.
  if (!m_fill || m_fill->parentWidget() != label) {
    delete m_fill;
    m_fill = new ProgressFill(label);
  }
  m_fill->setGeometry(area);
  static_cast<ProgressFill*>(m_fill.data())->SetFilled(static_cast<int>(filled));
  m_fill->show();
  m_fill->repaint();
}

void CStatusProgress::End() {
  // The bar goes even when the status bar no longer exists; deleting null does nothing.
  delete m_fill;
  if (!m_bar) return;
  for (QLabel* label : m_bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) label->clear();
  m_bar->update();
}

} // namespace app
