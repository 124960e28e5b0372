/*
 * Couples a digits-only edit with a pair of arrow buttons: clicks and the Up and Down keys meet in
 * Step, which rewrites the edit's text and so fires textChanged just as typing does.
 */
#include "devicedb/ui/NumberEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace devicedb::ui {

UpDownControl::UpDownControl(QWidget* parent, NumberEdit& buddy) : QWidget(parent), m_buddy(buddy) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  // The edit keeps a plain pointer back for its key handler; until it is set, Up and Down go to
  // QLineEdit.
  buddy.SetUpDown(this);
}

void UpDownControl::SetRange(int low, int high) {
  m_low = low;
  m_high = high;
}

void UpDownControl::Step(int delta) {
  // Typed text may lie outside the range, so it is clamped before stepping: with 0 to 127, a typed
  // 500 counts as 127 and one step down gives 126.
  const int now = std::clamp(m_buddy.Number(), m_low, m_high);
  m_buddy.SetNumber(std::clamp(now + delta, m_low, m_high));
}

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

int NumberEdit::Number() const { return std::atoi(text().toLatin1().constData()); }

void NumberEdit::keyPressEvent(QKeyEvent* event) {
  if (m_upDown && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    m_upDown->Step(event->key() == Qt::Key_Up ? 1 : -1);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

} // namespace devicedb::ui
