#include "views/ui/columns/CColumnSpin.h"

#include "widgets/UpDownControl.h"

#include <QHBoxLayout>

#include <algorithm>

namespace views {

CColumnSpin::CColumnSpin(QWidget* parent, const QRect& buddy, unsigned id)
    : QWidget(parent), m_arrows(new widgets::UpDownControl(this)) {
  setObjectName(QString::number(id));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_arrows);
  setGeometry(buddy.right() + 1 - kWidth, buddy.top(), kWidth, buddy.height());
  // The arrow control reports the up arrow as -1; with the range's minimum below its maximum
  // the up arrow counts up.
  m_arrows->SetChange([this](int arrowDelta) { Step(-arrowDelta); });
  setFocusPolicy(Qt::NoFocus);
  show();
}

void CColumnSpin::SetRange(std::int32_t min, std::int32_t max) {
  m_min = min;
  m_max = max;
  m_position = std::clamp(m_position, m_min, m_max);
}

void CColumnSpin::SetPos(std::int32_t position) { m_position = std::clamp(position, m_min, m_max); }

void CColumnSpin::Step(std::int32_t delta) {
  const std::int32_t next = m_position + delta;
  if (next < m_min || next > m_max) return;
  if (m_deltaPos) m_deltaPos(m_position, delta);
  m_position = next;
}

} // namespace views
