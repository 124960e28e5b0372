/*
 * Lays out the title line, bar and Cancel button, and leaves all movement to the caller, which
 * sets the title and then pumps events between its steps.
 */
#include "content/pages/download/CInstallDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pages {

CInstallDialog::CInstallDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Installing..."));
  auto* layout = new QVBoxLayout(this);
  m_title = new QLabel(tr("Title: "), this);
  m_title->setTextFormat(Qt::PlainText);
  m_title->setMinimumWidth(360);
  layout->addWidget(m_title);
  m_progress = new QProgressBar(this);
  layout->addWidget(m_progress);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  layout->addWidget(cancel);
  // The lambda reaches the overridden reject(), which sets the mark and leaves the window open;
  // Escape takes the same way.
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CInstallDialog::SetTitle(const std::optional<std::string>& path) {
  if (!path) {
    m_title->clear();
    return;
  }
  // The path is cut to 259 characters first, and only then shortened to the label's current width.
  const QString full = QString::fromStdString(*path).left(259);
  m_title->setText(m_title->fontMetrics().elidedText(full, Qt::ElideMiddle, m_title->width()));
}

void CInstallDialog::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

} // namespace pages
