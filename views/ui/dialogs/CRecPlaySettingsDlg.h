#pragma once
// CRecPlaySettingsDlg: "Record/Playback Settings": record mode (radios 1014, 1015; check 1060
// "Use Keyboard Velocity" only for Step), record type (radios 1016-1018; the punch points
// 1024-1026 and 1027-1029 with spins 1040-1045 only for Punch In/Out, kept in order), lead-in
// 1030 (spin 1046, 0 to 12) with checks 1022 and 1023, and the audio recording folder 1031
// (Browse 1056) and file name 1032. The punch points come from the song, the rest from the
// application's copy. OK needs an open song that is not playing (3033 otherwise, the dialog
// stays), hands the settings to the song and copies them to the application. [UI thread]

#include "views/model/dialogs/RecordSettingsForm.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace app {
class CPositionEditGroup;
}
namespace pluginhost {
class CPluginManager;
}
namespace song {
class CVelmoDoc;
}

namespace views {

struct RecPlayContext {
  /// The open song (null: none); it must outlive the dialog.
  song::CVelmoDoc* song = nullptr;
  /// The song's player, through which the punch points are shown in measures.
  std::function<pluginhost::CPluginManager*()> player;
  /// The application's copy, read at opening and written after OK.
  RecordPlaySettings* appCopy = nullptr;
  /// The folder an empty folder field stands for.
  std::string defaultFolder;
};

class CRecPlaySettingsDlg final : public QDialog {
 public:
  explicit CRecPlaySettingsDlg(RecPlayContext context, QWidget* parent = nullptr);
  ~CRecPlaySettingsDlg() override;

  /// The punch points (0 in, 1 out), in ticks; 0 without a song.
  std::int32_t Punch(int which) const;
  void SetPunch(int which, std::int32_t ticks);
  QButtonGroup* Modes() const { return m_modes; }
  QButtonGroup* Types() const { return m_types; }
  QLineEdit* Folder() const { return m_folder; }
  QLineEdit* LeadIn() const { return m_leadIn; }

  /// Applies the settings (see above); the dialog stays open when they are refused.
  void accept() override;

 private:
  void BuildControls();
  void ShowSettings();
  void ApplyEnableRules();
  /// After a change of punch in (0) or out (1) the other follows to keep them ordered.
  void OnPunchChanged(int which);
  void OnBrowse();

  RecPlayContext m_context;
  std::unique_ptr<app::CPositionEditGroup> m_punch;
  QButtonGroup* m_modes;
  QButtonGroup* m_types;
  QCheckBox* m_keyboardVelocity;
  QCheckBox* m_playDuringLeadIn;
  QCheckBox* m_chase;
  QLineEdit* m_leadIn;
  QLineEdit* m_folder;
  QLineEdit* m_fileName;
};

} // namespace views
