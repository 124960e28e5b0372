#pragma once
// CWaveEditorSettingDlg: the "Wave Editor Setting" dialog (142). It edits the list of external
// wave editor programs and which one is chosen: "Add..." (1056) adds a chosen executable and
// selects it, "Delete" (1057) removes the selected entry and is disabled while the list is
// empty. The list box (1003) is the working copy; OK writes the list and the selection (-1
// for none) back, Cancel leaves them. [UI thread]

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace engineui {

/// Asks the user for a program; nothing when the user cancels.
using ProgramChooser = std::function<std::optional<std::string>(QWidget* parent)>;

/// The program's chooser: a file dialog over executable files.
ProgramChooser ExecutableChooser();

class CWaveEditorSettingDlg final : public QDialog {
 public:
  /// The chosen index when nothing is chosen.
  static constexpr std::uint32_t kNoEditor = 0xFFFFFFFFu;

  /// A dialog over `editors` and `chosen` (both must outlive it), adding through `chooser`.
  CWaveEditorSettingDlg(std::vector<std::string>& editors, std::uint32_t& chosen, ProgramChooser chooser,
                        QWidget* parent = nullptr);

  void accept() override;
  /// The "Add..." and "Delete" commands.
  void OnAdd();
  void OnDelete();

 private:
  std::vector<std::string>& m_editors;
  std::uint32_t& m_chosen;
  ProgramChooser m_chooser;
  QListWidget* m_list;
  QPushButton* m_delete;
};

} // namespace engineui
