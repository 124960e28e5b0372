/*
 * Builds the whole dialog in its constructor: a caption, one list row for each title in the order
 * given, and an OK button that closes it through accept(). Each widget has the dialog as its
 * parent, so Qt deletes them together.
 */
#include "content/pages/download/CFailedDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace pages {

CFailedDlg::CFailedDlg(const std::vector<std::string>& failed, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Installation failures"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("The following titles failed to install:"), this));
  auto* list = new QListWidget(this);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const std::string& title : failed) list->addItem(QString::fromStdString(title));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

} // namespace pages
