/*
 * Two stacked arrow buttons turn their clicks into Step(-1) or Step(+1), which hands the change to
 * the owner's callback, or does nothing while none is set.
 */
#include "widgets/UpDownControl.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  AddArrow("up", Qt::UpArrow, -1);
  AddArrow("down", Qt::DownArrow, +1);
  setFixedWidth(16);
}

QToolButton* UpDownControl::AddArrow(const char* name, Qt::ArrowType arrow, int delta) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setArrowType(arrow);
  // A held arrow keeps emitting clicked, so one long press reports many changes.
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
  // Needs the layout the constructor installs first; the first arrow added is on top.
  layout()->addWidget(button);
  return button;
}

void UpDownControl::Step(int delta) {
  if (m_change) m_change(delta);
}

} // namespace widgets
