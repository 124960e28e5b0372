#pragma once
// CMixerSettingDlg: the mixer settings sheet with the pages "Current Settings" (the loaded
// song's options) and "Default Settings" (what songs without stored mixer settings start
// with). Both edit the four options: MIDI recording allowed, audio recording (or, in the
// audio-thru mode, audio thru playback) allowed, right/left part marks and the balance between
// audio and the internal soft synthesizer in decibels. A page writes its record only when the
// sheet closes with OK and the page was shown. [UI thread]

#include "plugins/mixer/MixerSettingsRecords.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;
class QTabWidget;

namespace mixerui {

/// Control ids of a settings page.
inline constexpr int kAllowMidiRecording = 1000;
inline constexpr int kIndicateHands = 1001;
inline constexpr int kBalanceSlider = 1002;
inline constexpr int kBalanceText = 1003;
inline constexpr int kAllowAudioRecording = 1004;
inline constexpr int kDefaultHint = 1031;

/// The balance as the page shows it: the decibels of the volume value, "%3.2f".
QString BalanceText(int value);

class CMixerSettingPage : public QWidget {
 public:
  /// `options` must outlive the page; `deviceUsable` false disables the audio option.
  CMixerSettingPage(mixer::MixerSwitches& options, bool current, bool deviceUsable, bool audioThru);
  /// Writes the controls into the record when the page was shown; false keeps the sheet open.
  virtual bool Apply();
  /// Whether the user may leave the page for the other one; false keeps it.
  virtual bool KillActive() { return true; }
  /// Whether the sheet may be cancelled.
  virtual bool QueryCancel() { return true; }
  bool WasShown() const { return m_shown; }
  QWidget* Control(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;
  /// The audio option was clicked. The base does nothing.
  virtual void OnAudioRecordingClicked() {}
  QCheckBox& AudioBox() const { return *m_audio; }
  /// Where a page adds controls of its own, above the stretch that ends the page.
  void AddSection(QWidget* section);

 private:
  mixer::MixerSwitches& m_options;
  bool m_shown = false;
  QCheckBox* m_midi;
  QCheckBox* m_hands;
  QSlider* m_balance;
  QLabel* m_balanceText;
  QCheckBox* m_audio;
  QLabel* m_hint = nullptr;
};

class CMixerSettingDlg final : public QDialog {
 public:
  /// Opens on "Current Settings".
  CMixerSettingDlg(mixer::MixerSwitches& current, mixer::MixerSwitches& defaults, bool deviceUsable, bool audioThru,
                   QWidget* parent);
  /// The same with `current` (the page at index 0) made by the caller; the sheet owns it.
  CMixerSettingDlg(CMixerSettingPage* current, mixer::MixerSwitches& defaults, bool deviceUsable, bool audioThru,
                   QWidget* parent);
  CMixerSettingPage& CurrentPage() { return *m_current; }
  CMixerSettingPage& DefaultPage() { return *m_default; }
  QTabWidget& Tabs() { return *m_tabs; }

  void accept() override;
  void reject() override;

 private:
  QTabWidget* m_tabs;
  CMixerSettingPage* m_current;
  CMixerSettingPage* m_default;
};

} // namespace mixerui
