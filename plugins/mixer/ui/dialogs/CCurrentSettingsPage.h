#pragma once
// CCurrentSettingsPage: "Current Settings" of the mixer settings sheet. Below the options it
// edits the audio input templates of the current device: the list of all templates, Copy,
// Save (and rename) and Delete, the input monitor, and four rows showing four of the
// template's channels at a time (pair box, use box, number, part name, tips), scrolled two
// channels a step. The template chosen when the sheet closes with OK becomes the song's;
// copy, save, rename and delete change the files at once. [UI thread]

#include "plugins/mixer/AudioInputTemplates.h"
#include "plugins/mixer/ui/dialogs/CMixerSettingDlg.h"

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace mixerui {

inline constexpr int kTemplateList = 1006;
inline constexpr int kTemplateCopy = 1007;
inline constexpr int kTemplateSave = 1008;
inline constexpr int kTemplateDelete = 1009;
inline constexpr int kInputMonitor = 1010;
inline constexpr int kTemplateScroll = 1021;

class CCurrentSettingsPage final : public CMixerSettingPage {
 public:
  /// `options` and `templateName` (the song's template) must outlive the page.
  CCurrentSettingsPage(mixer::MixerSwitches& options, std::string& templateName, const mixer::AudioInputDevice& device,
                       bool audioThru);

  bool Apply() override;
  bool KillActive() override;
  bool QueryCancel() override;

  /// How the copy, save and delete dialogs run (exec unless a test drives them).
  void SetDialogRunner(std::function<int(QDialog&)> run) { m_run = std::move(run); }
  QComboBox& TemplateList() { return *m_list; }
  QScrollBar& ScrollBar() { return *m_scroll; }
  const mixer::AudioInputTemplate& Working() const { return m_working; }
  int TopChannel() const { return m_top; }
  /// Row r's (0-3) controls: pair box (rows 0 and 2 only), use box, number, name, tips.
  QCheckBox* PairBox(int row) const { return m_rows[static_cast<std::size_t>(row)].pair; }
  QCheckBox* UseBox(int row) const { return m_rows[static_cast<std::size_t>(row)].use; }
  QLabel* Number(int row) const { return m_rows[static_cast<std::size_t>(row)].number; }
  QLineEdit* NameEdit(int row) const { return m_rows[static_cast<std::size_t>(row)].name; }
  QLabel* Tips(int row) const { return m_rows[static_cast<std::size_t>(row)].tips; }

  void OnCopy();
  void OnSave();
  void OnDelete();
  /// A template name the delete dialog let go: its file goes, and the device's default is
  /// chosen when it was the one selected. True when the list held it.
  bool OnDeleteTemplate(const QString& name);
  /// Scrolls to position `position` (top channel 2 x position).
  void ScrollTo(int position);

 protected:
  void OnAudioRecordingClicked() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    QCheckBox* pair = nullptr;
    QCheckBox* use = nullptr;
    QLabel* number = nullptr;
    QLineEdit* name = nullptr;
    QLabel* tips = nullptr;
  };

  QWidget* BuildArea(bool audioThru);
  bool Editable() const;
  bool DeviceUsable() const { return mixer::IsUsableDevice(m_device); }
  int ChannelCount() const { return static_cast<int>(m_working.channels.size()); }
  void EnableListArea();
  void FillTemplateList();
  void ShowTemplate(const std::string& name);
  void SelectDeviceDefaultEntry();
  void AdaptToDeviceCopy(const mixer::AudioInputTemplate& source);
  void RefreshRows();
  void RedrawRows();
  void UpdateButtons();
  void EnableRows();
  void TakeNames();
  void TakeName(int row);
  /// Drops the changes of entry `changedEntry` when the user agrees and refuses blank names:
  /// true when the template may be left.
  bool CheckLeaveTemplate(int changedEntry);
  bool RefuseBlankName();
  void ShowChannel(int channel);
  bool SaveAsNewTemplate(const std::string& name, bool makeDefault);
  bool RenameTemplate(const std::string& oldName, const std::string& newName);
  void SaveCurrentTemplate();
  void OnListSelection(int index);
  void OnPairClicked(int row);
  void OnUseClicked(int row);
  int FindEntry(const std::string& name) const;
  void SelectEntry(int index);
  QString DeviceLabel() const;
  int Ask(UINT stringId, const QString& text, UINT type);
  /// Shows message `stringId` with OK; false, for the refusals that end with it.
  bool Warn(UINT stringId);

  std::string& m_templateName;
  mixer::AudioInputDevice m_device;
  mixer::TemplateDefaultList m_defaults;
  bool m_protected = false;
  mixer::AudioInputTemplate m_working;
  mixer::AudioInputTemplate m_saved;
  std::array<Row, 4> m_rows;
  int m_top = 0;
  int m_focused = -1;
  QComboBox* m_list = nullptr;
  QScrollBar* m_scroll = nullptr;
  int m_shown = -1;
  QLabel* m_deviceLabel = nullptr;
  QLabel* m_listLabel = nullptr;
  QPushButton* m_copy = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_delete = nullptr;
  QCheckBox* m_monitor = nullptr;
  std::function<int(QDialog&)> m_run;
};

} // namespace mixerui
