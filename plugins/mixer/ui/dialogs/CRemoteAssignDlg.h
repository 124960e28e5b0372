#pragma once
// CRemoteAssignDlg: "Remote Control Assignments", the controllers that move mixer units. It
// lists the assignments the mixer holds, adds one (unit, parameter, MIDI port, channel and
// controller; a parameter assigned again takes the new controller) and removes the selected
// one. OK writes them into the mixer's "amixrc.stg" and has the mixer read it again; a file
// that cannot be written is named in a message and the dialog stays open. [UI thread]

#include "plugins/mixer/RemoteMapFile.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace mixer {
class CNerbMixerDocument;
}

namespace mixerui {

class CRemoteAssignDlg final : public QDialog {
 public:
  CRemoteAssignDlg(mixer::CNerbMixerDocument& document, QWidget* parent);

  /// Adds the assignment the fields describe (replacing one of the same unit parameter);
  /// false when the fields make none.
  bool AddAssignment();
  /// Removes the selected assignment; false when none is selected.
  bool RemoveSelected();
  const mixer::RemoteMapSetup& Setup() const { return m_setup; }

  /// Writes the file; stays open when that fails.
  void accept() override;

 private:
  void FillList();
  void FillUnitFields();
  QString Describe(const mixer::RemoteAssignment& assignment) const;

  mixer::CNerbMixerDocument& m_document;
  mixer::RemoteMapSetup m_setup;
  QListWidget* m_list;
  QComboBox* m_kind;
  QSpinBox* m_unit;
  QComboBox* m_parameter;
  QComboBox* m_port;
  QSpinBox* m_channel;
  QSpinBox* m_controller;
};

} // namespace mixerui
