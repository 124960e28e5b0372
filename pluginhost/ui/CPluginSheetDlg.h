#pragma once
// CPluginSheetDlg: applies one registered audio effect to an audio event's wave. The effect is
// made through the effect host, every page it names shows as a tab (an effect that names none
// but has parameters shows the parameter page), "Audition" renders the
// audition length from the range start into the target file and plays it ("Stop" ends it),
// and OK renders the whole range into the target file. A page's change is applied at once so
// the effect follows it. While the dialog is open, audio that runs only while playing is
// switched to run always, and back when it closes. [UI thread]

#include "pluginhost/ui/CAuditionSink.h"
#include "pluginhost/ui/EffectRequest.h"
#include "pluginsdk/pages/PageDialog.h"

#include <QBasicTimer>

namespace pluginui {

inline constexpr int kIdEffectAudition = 1081;
inline constexpr int kAuditionPollMs = 100;

class CPluginSheetDlg final : public pluginpages::PageDialog {
 public:
  CPluginSheetDlg(const EffectRequest& request, bool alwaysShowTabs, IEffectDialogHost& host,
                  QWidget* parent = nullptr);
  ~CPluginSheetDlg() override;

  /// Makes the effect and its pages; false (61705 shown when the effect has neither pages nor
  /// parameters) on the first failure.
  bool OnCreate();
  /// Tabs, caption, the first page, the format check and the audio mode; false when the
  /// first page cannot be shown.
  bool OnInitDialog();
  /// OnCreate, OnInitDialog, then modally; the dialog's result.
  int RunModal();

  /// "Audition": stops a running preview, else renders and plays the audition.
  void OnAudition();
  /// OK: renders the whole range; closes with OK, or with Cancel after message 61705.
  void OnOK();
  bool Auditioning() const { return m_auditioning; }
  CAuditionSink& Sink() { return m_sink; }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void LayoutButtons(const QRect& page);
  void ResetAuditionButton();
  HRESULT OnStatusChange(DWORD flags);

  const EffectRequest& m_request;
  IEffectDialogHost& m_host;
  CAuditionSink m_sink;
  audiofiles::CAudioFileConverter m_converter;
  QBasicTimer m_timer;
  bool m_auditioning = false;
  bool m_audioModeSwitched = false;
};

} // namespace pluginui
