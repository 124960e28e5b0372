/*
 * Edits the shortcuts in m_working, a copy of the store's groups, and touches the store's list
 * only in Apply, which the caller runs after the dialog was accepted. Choosing a category fills
 * the command list, and choosing a command fills the lower part. A key pressed in the capture
 * field goes through OnKeyCaptured into the selected entry and its row. List rows and positions in
 * m_working must match, since SelectedEntry finds the entry by row numbers alone.
 */
#include "app/ui/CShortcutKeyDlg.h"

#include "app/ui/KeyMapping.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace app {

/// The capture field: takes every key press but the lone modifiers as the shortcut.
class CHotKeyCapture final : public QLineEdit {
 public:
  explicit CHotKeyCapture(CShortcutKeyDlg& dialog) : m_dialog(dialog) {
    setObjectName("13020");
    // The field only displays: its text comes from Show, never from typing.
    setReadOnly(true);
  }
  void Show(std::uint8_t flags, std::uint16_t key) {
    std::string text;
    FormatShortcutKeyName(flags, key, text);
    setText(QString::fromStdString(text));
  }

 protected:
  bool event(QEvent* e) override {
    // Tab and Backtab would move the focus: here they are keys like any other.
    if (e->type() == QEvent::KeyPress) {
      keyPressEvent(static_cast<QKeyEvent*>(e));
      // Also returned for presses that are ignored below, so Enter and Escape don't reach the
      // dialog and close it while the field has the focus.
      return true;
    }
    return QLineEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Menu:
        // Ctrl+K arrives as two presses. The one of Control alone is passed over; the one of K
        // carries both.
        return;
      default:
        break;
    }
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    // A key with no counterpart leaves the present shortcut as it is.
    if (!FromQtKey(e->keyCombination(), flags, key)) return;
    m_dialog.OnKeyCaptured(flags, key);
  }

 private:
  CShortcutKeyDlg& m_dialog;
};

namespace {

/// A group or entry name as shown: its first mnemonic ampersand removed ("&&" shows as "&").
QString WithoutMnemonic(const std::string& name) {
  QString text = QString::fromStdString(name);
  const int at = text.indexOf('&');
  // Removes one character at most: "&Undo" becomes "Undo".
  if (at >= 0) text.remove(at, 1);
  return text;
}

/// The first entry other than `except` with exactly this key and these flags, or null.
const CShortcut* FindAssigned(const CShortcutList& list, const CShortcut* except, std::uint8_t flags,
                              std::uint16_t key) {
  // Searches every group, not just the one on show. The entry to leave out is known by its
  // address, so it must be an element of this same list and not a copy.
  for (const auto& group : list)
    for (const CShortcut& entry : group->Entries())
      if (&entry != except && entry.key == key && entry.flags == flags) return &entry;
  return nullptr;
}

QString KeyName(const CShortcut& entry) {
  std::string text;
  FormatShortcutKeyName(entry.flags, entry.key, text);
  return QString::fromStdString(text);
}

} // namespace

CShortcutKeyDlg::CShortcutKeyDlg(CSystemStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
  setObjectName("13005");
  setWindowTitle("Shortcut Key");
  store.CopyShortcutList(m_working);
  store.CollectShortcutCommands(&m_working, false);
  // Collected into a list of their own that is never edited, so the Default button can be used
  // again and again.
  store.CollectShortcutCommands(&m_defaults, true);

  m_categories = new QListWidget(this);
  m_categories->setObjectName("13018");
  m_commands = new QTreeWidget(this);
  m_commands->setObjectName("13019");
  m_commands->setColumnCount(2);
  m_commands->setHeaderLabels({"Command", "Key"});
  m_commands->setRootIsDecorated(false);
  m_capture = new CHotKeyCapture(*this);
  m_assignedLabel = new QLabel("Already assigned command", this);
  m_assignedLabel->setObjectName("13023");
  m_assigned = new QLabel(this);
  m_assigned->setObjectName("13022");
  m_description = new QLabel(this);
  m_description->setObjectName("13060");
  auto* clear = new QPushButton("Clear", this);
  clear->setObjectName("13025");
  auto* defaults = new QPushButton("Default", this);
  defaults->setObjectName("13059");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(m_categories, 0, 0, 3, 1);
  grid->addWidget(m_commands, 0, 1, 1, 2);
  grid->addWidget(m_capture, 1, 1);
  grid->addWidget(clear, 1, 2);
  grid->addWidget(m_assignedLabel, 2, 1);
  grid->addWidget(m_assigned, 2, 2);
  grid->addWidget(m_description, 3, 0, 1, 3);
  grid->addWidget(defaults, 4, 0);
  grid->addWidget(buttons, 4, 1, 1, 2);

  // Connected before FillCategories is called below, so that its choice of the first row already
  // fills the command list.
  connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) { ShowCategory(row); });
  connect(m_commands, &QTreeWidget::itemSelectionChanged, this, [this] { OnCommandSelected(); });
  connect(clear, &QPushButton::clicked, this, [this] {
    ResetLowerPart();
    if (CShortcut* entry = SelectedEntry()) {
      // A key of 0 stands for no shortcut; the entry itself stays in the list and can be given a
      // key again.
      entry->key = 0;
      entry->flags = FVIRTKEY;
      RefreshSelectedRow();
    }
  });
  connect(defaults, &QPushButton::clicked, this, [this] {
    // Emptied first because the copies are appended; otherwise each group would be there twice.
    // From here until FillCategories the rows on screen are out of date.
    m_working.clear();
    // Copies, so that later edits don't reach m_defaults.
    AppendCopies(m_defaults, m_working);
    FillCategories();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  FillCategories();
}

CShortcutKeyDlg::~CShortcutKeyDlg() = default;

// The list is replaced before saving, so that the save includes the edits.
void CShortcutKeyDlg::Apply(const std::string& folder) {
  m_store.ReplaceShortcutList(m_working);
  m_store.Save(folder);
}

void CShortcutKeyDlg::FillCategories() {
  // Also drops the current row. Choosing row 0 below therefore counts as a change and refills the
  // commands, even if row 0 was current before.
  m_categories->clear();
  for (const auto& group : m_working) m_categories->addItem(WithoutMnemonic(group->Name()));
  m_categories->setCurrentRow(0);
}

void CShortcutKeyDlg::ResetLowerPart() {
  m_description->clear();
  m_assignedLabel->hide();
  m_assigned->clear();
  m_capture->clear();
}

void CShortcutKeyDlg::ShowCategory(int index) {
  ResetLowerPart();
  m_commands->clear();
  // Qt reports row -1 when no category is current; the command list then stays empty.
  if (index < 0 || index >= static_cast<int>(m_working.size())) return;
  // One row for each entry, in the same order. Sorting or filtering the rows would make
  // SelectedEntry return the wrong entry.
  for (const CShortcut& entry : m_working[index]->Entries())
    new QTreeWidgetItem(m_commands, {WithoutMnemonic(entry.name), KeyName(entry)});
}

// Null when no category or command is selected, which callers must test. The pointer leads into
// m_working, so it must not be kept across a change of the groups, such as the Default button
// makes.
CShortcut* CShortcutKeyDlg::SelectedEntry() {
  const int group = m_categories->currentRow();
  const QList<QTreeWidgetItem*> selected = m_commands->selectedItems();
  if (group < 0 || group >= static_cast<int>(m_working.size()) || selected.isEmpty()) return nullptr;
  const int row = m_commands->indexOfTopLevelItem(selected.front());
  auto& entries = m_working[group]->Entries();
  return row >= 0 && row < static_cast<int>(entries.size()) ? &entries[row] : nullptr;
}

void CShortcutKeyDlg::RefreshSelectedRow() {
  const QList<QTreeWidgetItem*> selected = m_commands->selectedItems();
  // Only the key column is rewritten; refilling the list would lose the selection.
  if (CShortcut* entry = SelectedEntry(); entry && !selected.isEmpty()) selected.front()->setText(1, KeyName(*entry));
}

void CShortcutKeyDlg::OnCommandSelected() {
  ResetLowerPart();
  const CShortcut* entry = SelectedEntry();
  if (!entry) return;
  m_capture->Show(entry->flags, entry->key);
  const std::optional<std::string_view> text = CommandString(entry->command);
  // Shows the text up to its first line break: "Plays the song\nPlay" gives "Plays the song".
  // Without a break, find returns npos and the whole text is kept.
  if (text) m_description->setText(QString::fromStdString(std::string(text->substr(0, text->find('\n')))));
}

void CShortcutKeyDlg::OnKeyCaptured(std::uint8_t flags, std::uint16_t key) {
  CShortcut* selected = SelectedEntry();
  // With no command selected, the key is dropped.
  if (!selected) return;
  // Clears the notice of the previous key, which may have been in conflict when this one is not.
  m_assignedLabel->hide();
  m_assigned->clear();
  // Conflicts are only shown: the key goes to the selected command regardless.
  if (const CShortcut* other = FindAssigned(m_working, selected, flags, key)) {
    // Names only the first match. The selected entry is left out of the search, so pressing its
    // own key again reports nothing.
    m_assignedLabel->show();
    m_assigned->setText(WithoutMnemonic(other->name));
  }
  // Changes the working copy only. The other command keeps its key too, so two entries can share
  // one until the user changes either.
  selected->key = key;
  selected->flags = flags;
  m_capture->Show(flags, key);
  RefreshSelectedRow();
}

} // namespace app
