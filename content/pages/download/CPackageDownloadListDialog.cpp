/*
 * Shows the entries as checkable rows and, on OK, narrows the stored entries to the checked ones.
 * A row and its entry are tied by index alone, so the list must keep the order in which the
 * constructor filled it.
 */
#include "content/pages/download/CPackageDownloadListDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace pages {

CPackageDownloadListDialog::CPackageDownloadListDialog(std::vector<PurchasedEntry> entries, QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)) {
  setWindowTitle(tr("Download Titles"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Choose purchased titles to download:"), this));
  m_list = new QListWidget(this);
  for (const PurchasedEntry& entry : m_entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.title), m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(m_list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Filters before the base class closes the dialog, so whoever reacts to the closing reads the
// final choice: of A, B and C with B unchecked, A and C remain. Cancel does not come here and
// leaves the entries whole.
void CPackageDownloadListDialog::accept() {
  std::vector<PurchasedEntry> checked;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->checkState() == Qt::Checked) checked.push_back(m_entries[static_cast<std::size_t>(i)]);
  m_entries = std::move(checked);
  QDialog::accept();
}

} // namespace pages
