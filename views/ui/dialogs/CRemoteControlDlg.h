#pragma once
// CRemoteControlDlg: "Remote Control", which control change (1025, spin 1041 from 0 to 128,
// 128 shown "---" for none) with which value (1026, spin 1042 from 0 to 127) from which MIDI
// input (1059, "---" for none) and channel (1055, "1" to "16") runs each of the twelve
// commands (list 1003); check 1060 "Disable Remote Control". The dialog edits copies of the
// settings: switching commands keeps what was typed for the one left, and OK hands the whole
// settings over. [UI thread]

#include "views/model/dialogs/RemoteAssignments.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace views {

/// A MIDI input port the dialog offers: its name and its port key.
struct MidiInputChoice {
  QString name;
  std::int32_t port = -1;
};

struct RemoteControlContext {
  /// The application's settings the dialog starts from.
  RemoteSettings settings;
  /// The application's MIDI input ports.
  std::vector<MidiInputChoice> inputs;
  /// Takes the settings after OK: to the open song (when there is one) and the application.
  std::function<void(const RemoteSettings&)> apply;
};

class CRemoteControlDlg final : public QDialog {
 public:
  explicit CRemoteControlDlg(RemoteControlContext context, QWidget* parent = nullptr);

  QListWidget* Commands() const { return m_commands; }
  QComboBox* Inputs() const { return m_inputs; }
  QLineEdit* ControlChange() const { return m_controlChange; }
  QLineEdit* Value() const { return m_value; }
  QComboBox* Channels() const { return m_channels; }
  QCheckBox* DisableCheck() const { return m_disable; }
  /// The dialog's copy of the settings.
  const RemoteSettings& Settings() const { return m_context.settings; }

  /// Checks the value, stores the shown command's assignment and hands the settings over.
  void accept() override;

 private:
  void FillInputDevices(std::int32_t port);
  void ShowAssignment(std::uint16_t assignment);
  /// A control change above 127 reads "---".
  void OnControlChangeEdit();
  void OnCommandSelChange(int row);
  void StoreShownAssignment();
  void StepControlChange(int delta);

  RemoteControlContext m_context;
  int m_shown = -1;
  QListWidget* m_commands;
  QComboBox* m_inputs;
  QLineEdit* m_controlChange;
  QLineEdit* m_value;
  QComboBox* m_channels;
  QCheckBox* m_disable;
};

} // namespace views
