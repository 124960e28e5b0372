/*
 * Builds the question dialogs for naming a template and the list dialog for deleting templates.
 * The naming dialogs only collect input: their base class lays out the controls, and the result
 * code tells the caller which button ended them. The delete dialog checks a template's file each
 * time the selection moves and sets its button accordingly. It removes rows itself but passes each
 * removed name to the callback, and touches no file on its own.
 */
#include "plugins/mixer/ui/dialogs/TemplateNameDialogs.h"

#include "plugins/mixer/ui/MixerResources.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace mixerui {

namespace {

constexpr UINT kStringMakeDefault = 39;
constexpr int kIdClose = 8;
constexpr int kIdDelete = 1009;
constexpr int kIdDeleteList = 1000;

QPushButton* Button(const QString& text, int id, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(id));
  return button;
}

} // namespace

// Protected in the class, so the shared layout is reached through the copy and save dialogs, which
// supply the texts. The device label takes the place of "%s" in the resource string.
TemplateNameDlg::TemplateNameDlg(const QString& title, const QString& nameLabel, const QString& question,
                                 const QString& name, const QString& deviceLabel, QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit(name, this)),
      m_makeDefault(new QCheckBox(MixerString(kStringMakeDefault).replace("%s", deviceLabel), this)) {
  setWindowTitle(title);
  m_name->setObjectName(QString::number(kTemplateNameEdit));
  m_makeDefault->setObjectName(QString::number(kTemplateMakeDefault));
  m_makeDefault->setChecked(true);
  QPushButton* yes = Button(tr("&Yes"), kIdYes, this);
  QPushButton* no = Button(tr("&No"), kIdNo, this);
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, &TemplateNameDlg::OnYes);
  // The result is kIdNo (7), not QDialog::Rejected. Closing with Escape goes through reject and
  // gives 0, so a caller should test for kIdYes rather than for a nonzero result.
  connect(no, &QPushButton::clicked, this, [this] { done(kIdNo); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(nameLabel, this));
  layout->addWidget(m_name);
  layout->addWidget(m_makeDefault);
  layout->addWidget(new QLabel(question, this));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
}

// The name is not checked here, so an empty one closes the dialog as well. The edit and the box
// can still be read while the dialog object lives.
void TemplateNameDlg::OnYes() { done(kIdYes); }

CCopyTemplateDlg::CCopyTemplateDlg(const QString& name, const QString& deviceLabel, QWidget* parent)
    : TemplateNameDlg(tr("Copy the Audio Input settings"), tr("Audio Input settings name"),
                      tr("Do you want to copy the current Audio Input settings?"), name, deviceLabel, parent) {}

CSaveTemplateDlg::CSaveTemplateDlg(const QString& name, bool isDefault, const QString& deviceLabel, QWidget* parent)
    : TemplateNameDlg(tr("Save the Audio Input settings"), tr("Rename Audio Input settings"),
                      tr("Do you want to save the current Audio Input settings?"), name, deviceLabel, parent) {
  // The base constructor has already checked the box; disabling it here fixes it in that state, so
  // it still reads as checked when isDefault is true.
  MakeDefault().setEnabled(!isDefault);
}

// Keeps a reference to the defaults, which must outlive the dialog. The callback must hold a
// function, because calling an empty std::function throws.
CDeleteTemplateDlg::CDeleteTemplateDlg(const QStringList& names, const QString& selected,
                                       const mixer::TemplateDefaultList& defaults,
                                       std::function<void(const QString&)> removed)
    : m_names(new QListWidget(this)), m_delete(Button(tr("&Delete"), kIdDelete, this)), m_defaults(defaults),
      m_removed(std::move(removed)) {
  setWindowTitle(tr("Delete the Audio Input settings"));
  m_names->setObjectName(QString::number(kIdDeleteList));
  m_names->addItems(names);
  QPushButton* close = Button(tr("&Close"), kIdClose, this);
  m_delete->setDefault(true);
  connect(m_delete, &QPushButton::clicked, this, &CDeleteTemplateDlg::OnDelete);
  connect(close, &QPushButton::clicked, this, [this] { done(kIdClose); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Select the Audio Input settings to be deleted and click the \"Delete\" button."), this));
  layout->addWidget(m_names);
  layout->addWidget(new QLabel(tr("The settings below cannot be deleted:\n- The current default setting\n"
                                  "- Settings that are write-protected"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_delete);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // The match ignores case, and no match leaves the list without a row chosen here. The signal is
  // connected after this loop, so the single call below it judges the starting selection.
  for (int i = 0; i < m_names->count(); ++i)
    if (m_names->item(i)->text().compare(selected, Qt::CaseInsensitive) == 0) m_names->setCurrentRow(i);
  connect(m_names, &QListWidget::currentRowChanged, this, &CDeleteTemplateDlg::OnSelectionChanged);
  OnSelectionChanged();
}

void CDeleteTemplateDlg::OnSelectionChanged() {
  // Switched off first, so that the early return for an empty selection leaves Delete disabled.
  m_delete->setEnabled(false);
  QListWidgetItem* item = m_names->currentItem();
  if (!item) return;
  const std::string name = item->text().toStdString();
  std::filesystem::path path;
  const mixer::TemplateStatus status = mixer::LocateTemplateFile(name, path);
  if (status == mixer::TemplateStatus::NotFound) {
    // The name is copied before the row goes, because deleting the item ends the life of its text.
    // takeItem hands the item to the caller, hence the delete. Taking the current row moves the
    // selection, and the signal from that has this method judge the next row, so nothing is left
    // to do here but report the name.
    const QString gone = item->text();
    delete m_names->takeItem(m_names->currentRow());
    m_removed(gone);
    return;
  }
  // Both conditions are needed: a writable template that is some device's default keeps the button
  // disabled.
  m_delete->setEnabled(status == mixer::TemplateStatus::Writable && !mixer::IsDefaultTemplate(m_defaults, name));
}

// The button state is tested again because this method is public and can be called without a
// click. The closing call judges the current row once more after the callback has run, as the
// callback may have changed what is on disk.
void CDeleteTemplateDlg::OnDelete() {
  QListWidgetItem* item = m_names->currentItem();
  if (!item || !m_delete->isEnabled()) return;
  const QString name = item->text();
  delete m_names->takeItem(m_names->currentRow());
  m_removed(name);
  OnSelectionChanged();
}

} // namespace mixerui
