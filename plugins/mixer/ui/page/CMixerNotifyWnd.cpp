/*
 * Runs the document's queued work on the user-interface thread. Messages arrive in event and go to
 * Handle, which updates the track map, tracks or settings and then posts to the registered views
 * what they have to redo. m_views also decides who reads the meters: while it is empty the meter
 * timer here does. A second timer repeats deferred work until none is left. Many of the messages
 * are dropped while the document is blocked or waits for a reload.
 */
#include "plugins/mixer/ui/page/CMixerNotifyWnd.h"

#include "devicedb/VoiceItems.h"
#include "plugins/mixer/ui/page/CMainFrame.h"
#include "plugins/mixer/ui/voice/VoiceNaming.h"
#include "plugins/mixer/ui/window/CNerbMixerView.h"
#include "plugins/mixer/ui/window/PartIds.h"
#include "platform/qtwindow/WindowHandle.h"

#include <algorithm>

namespace mixerui {

namespace {

constexpr int kTimerMs = 100;
// The window's own numbers for messages the document names otherwise.
constexpr UINT kStartWorkTimer = 1045;
constexpr UINT kMergeSetupEvents = 1046;
constexpr UINT kDefaultVoice = 1049;
constexpr int kHardwareMasterMaximum = 101;

} // namespace

// The document has to outlive this window, which holds a reference to it. Both timers are
// single-shot, so a tick that wants another one starts the timer itself.
CMixerNotifyWnd::CMixerNotifyWnd(mixer::CNerbMixerDocument& document) : m_document(document) {
  setWindowTitle("CMixerNotifyWnd");
  m_meterTimer.setSingleShot(true);
  m_workTimer.setSingleShot(true);
  QObject::connect(&m_meterTimer, &QTimer::timeout, [this] { OnMeterTick(); });
  QObject::connect(&m_workTimer, &QTimer::timeout, [this] { OnWorkTick(); });
  const sys::HWND handle = qtwindow::HandleOf(this);
  m_document.SetNotifyWindow(handle);
  // Posted rather than called, so the set-up runs from the event loop, after the document's own
  // constructor has finished.
  sys::PostMessage(handle, kNotifyInitialSetup, 0, 0);
}

CMixerNotifyWnd::~CMixerNotifyWnd() {
  m_meterTimer.stop();
  m_workTimer.stop();
  // The document lets go of the window before the map is unloaded, so nothing the unloading
  // reports is posted to a window that is going away.
  m_document.SetNotifyWindow(nullptr);
  if (m_document.GetSongData()) m_document.UnloadTrackMap();
}

void CMixerNotifyWnd::RegisterView(QWidget* view, bool remove) {
  // Views already destroyed are dropped along with `view` itself, so registering a view twice
  // leaves one entry.
  m_views.erase(std::remove_if(m_views.begin(), m_views.end(),
                               [view](const QPointer<QWidget>& held) { return !held || held == view; }),
                m_views.end());
  if (!remove && view) m_views.emplace_back(view);
  if (m_views.empty()) {
    // A running timer is left alone; starting it again would put off the tick that is due.
    if (!m_meterTimer.isActive()) m_meterTimer.start(kTimerMs);
  } else {
    m_meterTimer.stop();
  }
}

// The views act on the message later, from the event loop. The pointers are tested because a view
// may have been destroyed without being taken out.
void CMixerNotifyWnd::PostToViews(UINT message) {
  for (const QPointer<QWidget>& view : m_views)
    if (view) sys::PostMessage(qtwindow::HandleOf(view), message, 0, 0);
}

bool CMixerNotifyWnd::Busy() const { return m_document.IsUpdateBlocked() || m_document.IsReloadPending(); }

// The common end of the map changes that succeed, and of the full loads even when they fail. The
// default voice step runs before the views get to the posted message, so they find the new track
// already there.
void CMixerNotifyWnd::AfterMapChange(UINT viewMessage) {
  m_document.ApplyPickupNames();
  PostToViews(viewMessage);
  DefaultVoiceStep();
}

void CMixerNotifyWnd::DefaultVoiceStep() {
  // A song of playback audio only gets a user track to record MIDI on, with the voice chosen
  // last time, named as the device database names it where there is one.
  const MixerModel model(m_document);
  if (!model.MidiRecordingEnabled() || model.Counts().songKind != 2) return;
  DWORD program = ReadPluginSetting(PreviousVoiceSetting(0), 0);
  // The setting can hold any DWORD, but a MIDI program is 0 to 127: a stored 200 becomes program
  // 0.
  if (program >= 128) program = 0;
  tagMPEVENT voice{};
  voice.eStatus = MPPATCH;
  voice.byPost3 = static_cast<BYTE>(program);
  // This name stands unless the database has one for the voice that is not empty.
  std::string name = DefaultVoiceName(0, 0, voice.byPost3).toStdString();
  IHostDevices* devices = m_document.Session().HostDevices();
  if (IDeviceDatabase* database = m_document.Session().DeviceDatabase(); devices && database) {
    GUID device{};
    devices->GetDefaultPortDriver(&device);
    DatabaseItem item = devicedb::VoiceItem(device, devicedb::VoicePatch::Of(voice));
    database->SelectItem(&item);
    if (auto selected = devicedb::SelectedDatabaseVoice(*database, device); selected && !selected->name.empty())
      name = std::move(selected->name);
  }
  m_document.CreatePartTrack(0, 0, 0, voice.byPost3, name);
}

void CMixerNotifyWnd::Handle(UINT message, WPARAM wParam) {
  switch (message) {
    case kNotifyInitialSetup:
      // Kept settings are loaded before the track map, here and on a reload.
      if (m_document.HasKeptSettings()) m_document.LoadDeferredSettings();
      // A load that fails is followed by an unload, so no half-made map stays behind; the views
      // are told to rebuild either way.
      if (!m_document.LoadTrackMap()) m_document.UnloadTrackMap();
      AfterMapChange(kMixerRebuild);
      if (!m_meterTimer.isActive() && m_views.empty()) m_meterTimer.start(kTimerMs);
      break;
    case mixer::kNotifyReload:
      // A reload message that is still queued when no reload is pending any more does nothing.
      if (!m_document.IsReloadPending()) break;
      m_document.UnloadTrackMap();
      if (m_document.HasKeptSettings()) m_document.LoadDeferredSettings();
      if (!m_document.ReloadTrackMap()) m_document.UnloadTrackMap();
      AfterMapChange(kMixerRebuild);
      break;
    case mixer::kNotifyRefreshAll:
      // Dropped while a reload is pending, since the reload builds the map anew anyway.
      if (m_document.IsReloadPending()) break;
      if (!m_document.ReloadTrackMap()) m_document.UnloadTrackMap();
      AfterMapChange(kMixerRebuild);
      break;
    case mixer::kNotifyPendingTracks:
      if (Busy()) break;
      // On failure the map is gone, so the views rebuild and no names or default voice are
      // applied. On success a layout check is enough.
      if (!m_document.UpdatePendingTracks()) {
        m_document.UnloadTrackMap();
        PostToViews(kMixerRebuild);
      } else {
        AfterMapChange(kMixerCheckLayout);
      }
      break;
    case mixer::kNotifyTrackSolo:
      if (Busy()) break;
      m_document.OnTrackSoloChanged(static_cast<DWORD>(wParam));
      PostToViews(kMixerRefresh);
      break;
    case mixer::kNotifyTrackMute:
      if (Busy()) break;
      m_document.OnTrackMuteChanged(static_cast<DWORD>(wParam));
      PostToViews(kMixerRefresh);
      break;
    case mixer::kNotifyPortsChanged: {
      // Above 0 dB only the soft synthesizer takes the master volume.
      MixerModel model(m_document);
      // A volume of 110 is cut to 101 unless the song plays through the soft synthesizer. This is
      // done even while busy; just the refresh waits for the document to be free.
      if (model.Values(kPartMaster).volume > kHardwareMasterMaximum && !model.PlaysThroughSoftSynth())
        m_document.SetMasterVolume(kHardwareMasterMaximum);
      if (!Busy()) PostToViews(kMixerRefresh);
      break;
    }
    case mixer::kNotifySongTime:
    case mixer::kNotify1039:
      if (!Busy()) PostToViews(kMixerRefresh);
      break;
    case mixer::kNotifySettingChanged:
      if (m_document.SyncSetting(static_cast<int>(wParam))) {
        PostToViews(kMixerCheckLayout);
        DefaultVoiceStep();
      }
      break;
    case kMergeSetupEvents:
      m_document.MergeSetupInfoEvent();
      break;
    case kDefaultVoice:
      if (!Busy()) DefaultVoiceStep();
      break;
    case mixer::kNotify1051:
      // Queued again as a full refresh, so that it runs after the messages already waiting.
      sys::PostMessage(qtwindow::HandleOf(this), mixer::kNotifyRefreshAll, 0, 0);
      break;
    case kStartWorkTimer:
    case mixer::kNotifyDeferredWork:
      // A burst of requests shares the tick already due instead of pushing it back.
      if (!m_workTimer.isActive()) m_workTimer.start(kTimerMs);
      break;
    default: break;
  }
}

void CMixerNotifyWnd::OnWorkTick() {
  // Queued track parameters are retried just when DoDeferredWork returns false. The timer goes on
  // for as long as either call reports true.
  if (m_document.DoDeferredWork() || m_document.RetryQueuedTrackParams()) m_workTimer.start(kTimerMs);
}

void CMixerNotifyWnd::OnMeterTick() {
  if (!Busy() && m_views.empty()) {
    MixerModel model(m_document);
    const int guides = model.Counts().guide;
    // The levels are read for the effect of reading them, and the results are not used.
    for (int i = 0; i < guides; ++i) m_document.GetPartLevel(mixer::kGuidePart, i);
    m_document.GetPartLevel(mixer::kBackingPart, -1);
    m_document.GetMasterLevel();
  }
  // Started again even when the document was busy and nothing was read; registering a view is what
  // ends the cycle.
  if (m_views.empty()) m_meterTimer.start(kTimerMs);
}

bool CMixerNotifyWnd::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    Handle(message->message, message->wParam);
    return true;
  }
  return QWidget::event(event);
}

} // namespace mixerui
