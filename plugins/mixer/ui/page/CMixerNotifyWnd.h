#pragma once
// CMixerNotifyWnd: the mixer document's message window. The document posts its work items
// here (song and track changes, reloads, deferred work), so that they run one at a time on
// the user-interface thread; the results go to the registered mixer windows as rebuild (1125),
// layout check (1126) and refresh (1127) messages. While no mixer window reads the meters it
// reads them itself every 100 ms, which lets the levels decay. [UI thread]

#include "plugins/mixer/CNerbMixerDocument.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace mixerui {

/// The window's own first message: the initial set-up.
inline constexpr UINT kNotifyInitialSetup = 1047;

class CMixerNotifyWnd final : public QWidget {
 public:
  /// Becomes the document's notify window and queues the initial set-up.
  explicit CMixerNotifyWnd(mixer::CNerbMixerDocument& document);
  ~CMixerNotifyWnd() override;

  /// Adds (or with `remove` takes out) a mixer window; the meter timer runs while none is
  /// registered.
  void RegisterView(QWidget* view, bool remove);
  bool MeterTimerRunning() const { return m_meterTimer.isActive(); }
  bool WorkTimerRunning() const { return m_workTimer.isActive(); }

 protected:
  bool event(QEvent* event) override;

 private:
  void Handle(UINT message, WPARAM wParam);
  void PostToViews(UINT message);
  bool Busy() const;
  void AfterMapChange(UINT viewMessage);
  void DefaultVoiceStep();
  void OnMeterTick();
  void OnWorkTick();

  mixer::CNerbMixerDocument& m_document;
  std::vector<QPointer<QWidget>> m_views;
  QTimer m_meterTimer;
  QTimer m_workTimer;
};

} // namespace mixerui
