/*
 * Shows a job's progress window as soon as it is built; each report then updates one widget and
 * answers from the flag that a cancel sets.
 */
#include "content/pathwardenview/print/CPrintProgressDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pathwardenview {

CPrintProgressDlg::CPrintProgressDlg(const QString& title, const QString& text, QWidget* owner)
    : QDialog(owner), m_bar(new QProgressBar(this)), m_text(new QLabel(text, this)) {
  setObjectName("1004dialog");
  setWindowTitle(title);
  setModal(false);
  m_bar->setObjectName("1004");
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  m_text->setObjectName("1006");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPrintProgressDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  layout->addWidget(buttons);
  // Sized first, because the centring below reads rect().
  adjustSize();
  if (owner) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - rect().center());
  }
  show();
}

bool CPrintProgressDlg::SetProgress(int percent) {
  m_bar->setValue(percent);
  // repaint() draws the bar at once instead of queueing a paint event for the event loop.
  m_bar->repaint();
  return !m_cancelled;
}

bool CPrintProgressDlg::SetText(const QString& text) {
  m_text->setText(text);
  return !m_cancelled;
}

// QDialog::reject is not called, as it would hide the window; nothing resets the flag, so later
// reports answer false.
void CPrintProgressDlg::reject() { m_cancelled = true; }

} // namespace pathwardenview
