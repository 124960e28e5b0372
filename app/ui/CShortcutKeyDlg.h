#pragma once
// The Shortcut Key dialog: categories (the store's groups), their commands with their keys, a
// capture field that takes the next key press (Enter, Escape and Tab included) as the selected
// command's key, the command that already has that key, "Clear" and "Default". It edits a copy
// of the groups; on OK the store takes the copy, rebuilds its table and is saved.

#include "app/store/CSystemStore.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QTreeWidget;

namespace app {

class CHotKeyCapture;

class CShortcutKeyDlg final : public QDialog {
 public:
  /// Works on a copy of `store`'s groups merged with the current commands, beside the groups
  /// with the default keys (for "Default").
  CShortcutKeyDlg(CSystemStore& store, QWidget* parent = nullptr);
  ~CShortcutKeyDlg() override;

  /// The store takes the edited groups and is saved to `folder`. [UI thread]
  void Apply(const std::string& folder);
  /// A key the capture field took for the selected command.
  void OnKeyCaptured(std::uint8_t flags, std::uint16_t key);

 private:
  void FillCategories();
  void ShowCategory(int index);
  void ResetLowerPart();
  void OnCommandSelected();
  CShortcut* SelectedEntry();
  void RefreshSelectedRow();

  CSystemStore& m_store;
  CShortcutList m_working;
  CShortcutList m_defaults;
  QListWidget* m_categories = nullptr;
  QTreeWidget* m_commands = nullptr;
  CHotKeyCapture* m_capture = nullptr;
  QLabel* m_assigned = nullptr;
  QLabel* m_assignedLabel = nullptr;
  QLabel* m_description = nullptr;
};

} // namespace app
