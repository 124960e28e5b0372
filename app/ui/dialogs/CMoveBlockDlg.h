#pragma once
// CMoveBlockDlg: the "Move Block" dialog (resource 148). "Absolute" (1014) moves the selected
// blocks so that the first starts at the position of the measure, beat and tick fields (1024 to
// 1026 with spins 1040 to 1042); "Relative" (1015) moves them by the amount in ticks of field
// 1027 (spin 1043, -9999 to 9999). Only the chosen mode's fields are enabled. [UI thread]

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QLineEdit;

namespace pluginhost {
class CPluginManager;
}

namespace views {
class CPlayerPositionGroup;
}

namespace app {


class CMoveBlockDlg final : public QDialog {
 public:
  /// `currentPlayer` gives the current song's player (null: none), whose client turns the
  /// position fields into ticks.
  explicit CMoveBlockDlg(std::function<pluginhost::CPluginManager*()> currentPlayer, QWidget* parent = nullptr);
  ~CMoveBlockDlg() override;

  /// True when "Relative" is chosen.
  bool IsRelative() const;
  /// The relative amount in relative mode, otherwise the position in ticks.
  std::int32_t Result() const;
  /// Takes the relative amount; a number outside its range shows the range message and keeps
  /// the dialog open.
  void accept() override;

 private:
  void ApplyMode();

  QButtonGroup* m_modes = nullptr;
  QLineEdit* m_relative = nullptr;
  std::unique_ptr<views::CPlayerPositionGroup> m_position;
  long m_relativeTicks = 0;
};

} // namespace app
