/*
 * Fills a list box with the given names and keeps the chosen row for the caller. The Open button
 * and a double-click both end in accept(), which records the row; Close goes to reject(), so
 * Selected() stays -1.
 */
#include "app/ui/dialogs/CWindowListDlg.h"

#include "widgets/CFitComboBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

CWindowListDlg::CWindowListDlg(const QStringList& names, int selected, QWidget* parent) : QDialog(parent) {
  setObjectName("149");
  setWindowTitle(tr("Window"));
  m_list = new widgets::CFitListBox(this);
  m_list->setObjectName("1003");
  for (const QString& name : names) m_list->AddString(name);
  // The row can be selected only once the entries exist, so this follows the loop.
  m_list->setCurrentRow(selected);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("Open"), QDialogButtonBox::AcceptRole)->setObjectName("1");
  buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole)->setObjectName("2");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Select Window"), this));
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CWindowListDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CWindowListDlg::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowListDlg::accept);
}

void CWindowListDlg::accept() {
  // The row is copied before the base class closes the dialog, so Selected() is already valid when
  // exec() returns.
  m_selected = m_list->currentRow();
  QDialog::accept();
}

} // namespace app
