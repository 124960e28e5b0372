/*
 * Lets the user delete saved names and type at most one new one, and records each step in
 * m_changes for the caller to replay. Setup fills the list and the limits before the dialog is
 * shown. OnDelete works on the list at once, so the check in accept sees the names as they stand
 * after the deletions. A refused name goes through Refuse, which leaves the dialog open.
 */
#include "plugins/mixer/ui/effects/CParameterSetupListDlg.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "platform/sys/MessageBox.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mixerui {

namespace {

constexpr int kDefaultMaxLength = 32;
constexpr UINT kStringNameExists = 32842;
constexpr UINT kStringNameRefused = 32837;

} // namespace

CParameterSetupListDlg::CParameterSetupListDlg(QWidget* parent)
    : QDialog(parent), m_names(new QListWidget(this)), m_nameEdit(new QLineEdit(this)) {
  setWindowTitle(tr("Parameter Setup List"));
  m_names->setObjectName(QString::number(kSetupNameList));
  m_nameEdit->setObjectName(QString::number(kSetupNameEdit));
  m_nameEdit->setMaxLength(kDefaultMaxLength);
  auto* remove = new QPushButton(tr("Delete"), this);
  remove->setObjectName(QString::number(kSetupDelete));
  connect(remove, &QPushButton::clicked, this, &CParameterSetupListDlg::OnDelete);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  // OK goes to the accept of this class, so that the typed name is checked before the dialog can
  // close.
  connect(buttons, &QDialogButtonBox::accepted, this, &CParameterSetupListDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_names);
  layout->addWidget(remove);
  layout->addWidget(m_nameEdit);
  layout->addWidget(buttons);
}

void CParameterSetupListDlg::Setup(const std::vector<std::string>& names, int maxLength,
                                   const std::string& invalidCharacters) {
  m_names->clear();
  for (const std::string& name : names) m_names->addItem(QString::fromStdString(name));
  m_nameEdit->setMaxLength(maxLength);
  m_invalidCharacters = invalidCharacters;
}

void CParameterSetupListDlg::OnDelete() {
  const int row = m_names->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to this method, so its text is read first and the item deleted
  // afterwards.
  QListWidgetItem* item = m_names->takeItem(row);
  m_changes.push_back({true, item->text().toStdString()});
  delete item;
  // The row is clamped for a deletion at the end: with three names and row 2 removed, min(2, 1)
  // selects row 1.
  if (m_names->count() > 0) m_names->setCurrentRow(std::min(row, m_names->count() - 1));
}

void CParameterSetupListDlg::accept() {
  const QString name = m_nameEdit->text();
  if (name.isEmpty()) {
    QDialog::accept();
    return;
  }
  // The separator counts as an existing name. The loop stops at the first match.
  bool exists = name.compare(MixerString(kStringPresetSeparator), Qt::CaseInsensitive) == 0;
  for (int i = 0; i < m_names->count() && !exists; ++i)
    exists = name.compare(m_names->item(i)->text(), Qt::CaseInsensitive) == 0;
  if (exists) return Refuse(kStringNameExists);
  const std::string text = name.toStdString();
  if (text.find_first_of(m_invalidCharacters) != std::string::npos) return Refuse(kStringNameRefused);
  // Recorded after the deletions, so a name deleted in this session can be typed again: the caller
  // sees it removed, then added.
  m_changes.push_back({false, text});
  QDialog::accept();
}

void CParameterSetupListDlg::Refuse(UINT stringId) {
  sys::MessageBox(stringId, MixerString(stringId).toStdString(), windowTitle().toStdString(), sys::MB_OK);
  m_nameEdit->selectAll();
  m_nameEdit->setFocus();
}

} // namespace mixerui
