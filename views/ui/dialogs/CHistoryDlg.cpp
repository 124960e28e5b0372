/*
 * Lists the song's undo steps and moves the song to the selected one on OK. The list is filled
 * once, in the constructor, and a row number is used directly as a step index, so rows must keep
 * the order ReadUndoHistory gives. Delete All works at once on both the list and the song, so
 * closing the dialog afterwards does not bring the steps back.
 */
#include "views/ui/dialogs/CHistoryDlg.h"

#include "platform/sys/CodePage.h"
#include "views/model/dialogs/UndoHistory.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

CHistoryDlg::CHistoryDlg(song::CVelmoDoc* doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
  setObjectName("13011");
  setWindowTitle(tr("History"));
  auto* layout = new QVBoxLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName("1003");
  layout->addWidget(m_list);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("1");
  ok->setDefault(true);
  buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole)->setObjectName("2");
  // ActionRole raises neither accepted nor rejected, so the dialog stays open after this button.
  QPushButton* deleteAll = buttons->addButton(tr("Delete All"), QDialogButtonBox::ActionRole);
  deleteAll->setObjectName("13025");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(deleteAll, &QPushButton::clicked, this, &CHistoryDlg::OnDeleteAll);
  layout->addWidget(buttons);
  FillList();
}

void CHistoryDlg::FillList() {
  if (!m_doc) return;
  const UndoHistoryList history = ReadUndoHistory(*m_doc);
  // Step names are stored in the legacy code page (plug-ins name their steps too).
  for (const std::string& name : history.names) m_list->addItem(QString::fromStdWString(sys::WideFromLegacy(name)));
  if (history.current >= 0) m_list->setCurrentRow(history.current);
}

void CHistoryDlg::OnDeleteAll() {
  if (!m_doc) return;
  m_list->clear();
  DeleteUndoHistory(*m_doc);
}

void CHistoryDlg::accept() {
  if (!m_doc) return;
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  // With nothing selected, as after Delete All, OK closes the dialog without moving the song.
  if (!selected.isEmpty()) MoveToUndoStep(*m_doc, m_list->row(selected.front()));
  QDialog::accept();
}

} // namespace views
