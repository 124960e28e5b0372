/*
 * Edits a list of program paths in a list widget and writes it back only on OK. The constructor
 * copies the caller's strings into the rows, OnAdd and OnDelete change just the rows, and accept
 * rebuilds the caller's vector from them. The row texts are therefore the data itself, and
 * changing how they are displayed would change what is stored.
 */
#include "engine/ui/CWaveEditorSettingDlg.h"

#include "widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace engineui {

ProgramChooser ExecutableChooser() {
  return [](QWidget* parent) -> std::optional<std::string> {
    QFileDialog dialog(parent, "Wave Editor");
    // Native dialogs may not honour the directory filter set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // AllDirs keeps folders visible so that the user can browse to the program.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().front());
    // A wave editor is a program to start: anything else is not offered as one.
    if (!chosen.isFile() || !chosen.isExecutable()) return std::nullopt;
    return chosen.absoluteFilePath().toStdString();
  };
}

CWaveEditorSettingDlg::CWaveEditorSettingDlg(std::vector<std::string>& editors, std::uint32_t& chosen,
                                             ProgramChooser chooser, QWidget* parent)
    : QDialog(parent), m_editors(editors), m_chosen(chosen), m_chooser(std::move(chooser)) {
  setObjectName("142");
  setWindowTitle("Wave Editor Setting");
  auto* layout = new QGridLayout(this);
  m_list = new QListWidget;
  m_list->setObjectName("1003");
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* add = new QPushButton("Add...");
  add->setObjectName("1056");
  m_delete = new QPushButton("Delete");
  m_delete->setObjectName("1057");
  auto* buttons = OkCancelButtons(*this);
  layout->addWidget(m_list, 0, 0, 3, 1);
  layout->addWidget(add, 0, 1);
  layout->addWidget(m_delete, 1, 1);
  layout->addWidget(buttons, 3, 0, 1, 2);
  QObject::connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  QObject::connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });

  for (const std::string& editor : m_editors) m_list->addItem(QString::fromStdString(editor));
  if (m_editors.empty()) m_delete->setEnabled(false);
  else if (m_chosen < m_editors.size()) m_list->setCurrentRow(int(m_chosen));
}

void CWaveEditorSettingDlg::OnAdd() {
  // An empty chooser acts like a cancelled one.
  const std::optional<std::string> program = m_chooser ? m_chooser(this) : std::nullopt;
  if (!program) return;
  m_list->addItem(QString::fromStdString(*program));
  m_list->setCurrentRow(m_list->count() - 1);
  m_delete->setEnabled(true);
}

void CWaveEditorSettingDlg::OnDelete() {
  const int row = m_list->currentRow();
  if (row < 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected()) return;
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete m_list->takeItem(row);
  // Removing a row can make a neighbour current. Resetting both selection and current row keeps a
  // second click from deleting that one too, and OK then stores kNoEditor unless another row is
  // picked.
  m_list->clearSelection();
  m_list->setCurrentRow(-1);
}

void CWaveEditorSettingDlg::accept() {
  std::vector<std::string> editors;
  for (int row = 0; row < m_list->count(); ++row) editors.push_back(m_list->item(row)->text().toStdString());
  m_editors = std::move(editors);
  const QListWidgetItem* current = m_list->currentItem();
  // The row fits the new vector, as both come from the same list.
  m_chosen = current && current->isSelected() ? std::uint32_t(m_list->currentRow()) : kNoEditor;
  QDialog::accept();
}

} // namespace engineui
