#pragma once
// CParameterSetupListDlg: "Parameter Setup List", where the user names a new saved setting or
// deletes saved ones. The caller gives the existing names, the longest name allowed and the
// characters a name must not hold; after OK it walks the changes in the order they were
// made (deletions, then at most one name to add). [UI thread]

#include "plugins/mixer/CInsertSlot.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace mixerui {

inline constexpr int kSetupNameList = 10019;
inline constexpr int kSetupNameEdit = 10020;
inline constexpr int kSetupDelete = 10017;
/// The separator the preset lists start with; never a name.
inline constexpr UINT kStringPresetSeparator = 32838;

class CParameterSetupListDlg final : public QDialog {
 public:
  explicit CParameterSetupListDlg(QWidget* parent);

  /// The names listed, the longest name the edit takes and the characters refused.
  void Setup(const std::vector<std::string>& names, int maxLength, const std::string& invalidCharacters);
  /// What the user did, in order.
  const std::vector<mixer::PresetEdit>& Changes() const { return m_changes; }

  QListWidget& Names() { return *m_names; }
  QLineEdit& NameEdit() { return *m_nameEdit; }
  /// Removes the selected name (a deletion is recorded) and selects the one now in its place.
  void OnDelete();
  /// Takes the typed name unless it exists (letter case aside) or holds a refused character;
  /// an empty name closes without one.
  void accept() override;

 private:
  void Refuse(UINT stringId);

  QListWidget* m_names;
  QLineEdit* m_nameEdit;
  std::vector<mixer::PresetEdit> m_changes;
  std::string m_invalidCharacters;
};

} // namespace mixerui
