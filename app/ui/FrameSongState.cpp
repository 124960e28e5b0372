/*
 * Sorts the frame's private messages by number and passes each on to the song, the views, the
 * plug-ins, the hooks or the transport listeners. A song-state message goes to the listeners first
 * and then has its effects here; its transport bits start and stop the timer whose ticks run
 * UpdatePosition. The song and the views are looked up again for each message or tick, and either
 * may be absent: the message then counts as handled but does less.
 */
#include "app/ui/FrameSongState.h"

#include "views/ui/ITrackViews.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <memory>

namespace app {

namespace {

constexpr int kPositionIntervalMs = 20;
constexpr std::uint32_t kLoopChanged = 3;
constexpr std::uint32_t kBlocksChanged = 4;
constexpr std::uint32_t kParametersChanged = 6;
constexpr std::uint16_t kMixdownCommand = 32775;
constexpr std::uint32_t kTransportBits = 7;
constexpr std::uint32_t kLocated = 8;
constexpr std::uint32_t kTempo = 9;

// Does nothing without a song or a plug-in manager. The message lives on this function's stack, so
// its address is good only until FireNotify returns.
void NotifyPlugins(song::CVelmoDoc* doc, const GUID& type, DWORD value) {
  pluginhost::CPluginManager* manager = doc ? doc->PluginManager() : nullptr;
  if (!manager) return;
  tagMPMSG message{};
  message.guidType = type;
  message.dwValue = value;
  manager->FireNotify(&message);
}

} // namespace

// `song` is called unchecked on every message, so it must hold a callable, though that may return
// null. The timer is only set up here; the transport bits start it.
FrameSongState::FrameSongState(std::function<song::CVelmoDoc*()> song, QObject* parent)
    : QObject(parent), m_song(std::move(song)) {
  m_positionTimer.setInterval(kPositionIntervalMs);
  connect(&m_positionTimer, &QTimer::timeout, this, &FrameSongState::UpdatePosition);
}

// True means that the number is one of ours, not that anything was done: a remote command without
// a song or a handler still returns true.
bool FrameSongState::HandleMessage(std::uint32_t message, std::uintptr_t code, std::intptr_t value) {
  song::CVelmoDoc* doc = m_song();
  switch (message) {
    case kMsgSongState:
      OnSongState(static_cast<std::uint32_t>(code), value);
      return true;
    case kMsgQueuedWork:
      OnQueuedWork(code, value);
      return true;
    case kMsgInputsChanged:
    case kMsgInputChanged:
      if (views::ITrackViews* views = Views()) views->InvalidateMainPanes(value);
      return true;
    case kMsgMixerSelected:
      if (views::ITrackViews* views = Views()) views->InvalidatePanes();
      return true;
    case kMsgAudioDeviceEvent:
      OnAudioDeviceEvent(code, value);
      return true;
    case kMsgRemoteTransport:
      if (doc && m_remoteCommand) m_remoteCommand(static_cast<std::uint32_t>(code));
      return true;
    // The sender must have made the message with plain new, since the unique_ptr ends it with
    // delete. A zero `value` gives a null pointer and is skipped.
    case kMsgPostedPlayerMessage: {
      // The posted message is ours to free, whether or not a song takes it.
      std::unique_ptr<tagMPMSG> posted(reinterpret_cast<tagMPMSG*>(value));
      if (doc && posted) doc->BroadcastMessage(*posted);
      return true;
    }
    default:
      return false;
  }
}

// Without a song nothing runs, not even code 5, which itself needs no song. Codes not listed, 4
// among them, are ignored.
void FrameSongState::OnQueuedWork(std::uintptr_t code, std::intptr_t value) {
  song::CVelmoDoc* doc = m_song();
  if (!doc) return;
  switch (code) {
    case 0: doc->DrainRecordInput(); break;
    case 1: doc->DrainAsyncEvent(); break;
    case 2: doc->SetTransportState(static_cast<std::uint32_t>(value)); break;
    case 3: doc->IsEngineRecorderReady(); break;
    case 5:
      if (m_hooks.postCommand) m_hooks.postCommand(kMixdownCommand);
      break;
    case 6: doc->ApplyRecordReadyBitmaps(); break;
    default: break;
  }
}

void FrameSongState::OnAudioDeviceEvent(std::uintptr_t type, std::intptr_t value) {
  song::CVelmoDoc* doc = m_song();
  // The song stops as the event asks and tells the user why ("Unable to use audio device"
  // for a device that did not open or start).
  const auto songHandles = [doc, type, value] {
    if (doc) doc->OnAudioDeviceMessage(static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(value));
  };
  // The order differs by type: for 1 the audio goes off before the song hears of it, for 2 the
  // song hears first and the reset follows, and 3 leaves the song out.
  switch (type) {
    case 0: songHandles(); break;
    case 1:
      if (m_hooks.switchAudioOff) m_hooks.switchAudioOff();
      songHandles();
      break;
    case 2:
      songHandles();
      if (m_hooks.resetAudio) m_hooks.resetAudio();
      break;
    case 3:
      if (m_hooks.showDeviceChanged) m_hooks.showDeviceChanged();
      if (m_hooks.resetAudio) m_hooks.resetAudio();
      break;
    default: break;
  }
}

void FrameSongState::OnSongState(std::uint32_t code, std::intptr_t value) {
  Tell(code, value);
  views::ITrackViews* views = Views();
  if (code == kLoopChanged) NotifyPlugins(m_song(), MPMSG_LOOP_CHANGED, 0);
  if (code == kBlocksChanged && views) views->RepaintBlocks();
  if (code == kParametersChanged && views) views->InvalidatePanes();
  if (code == kTransportBits) OnTransportBits(static_cast<std::uint32_t>(value));
  if (code == kLocated) {
    // A locate to 960 sets the back location to 960 but leaves LastPosition() as it was until the
    // next update.
    m_backLocation = static_cast<std::int32_t>(value);
    if (views) views->SetPlayCursor(m_backLocation);
  }
}

void FrameSongState::OnTransportBits(std::uint32_t bits) {
  if (bits & song::kPlaying) {
    // Starting a running QTimer would begin its interval again, so repeated transport messages
    // could hold back the tick.
    if (!m_positionTimer.isActive()) m_positionTimer.start();
  } else {
    if (views::ITrackViews* views = Views()) views->ClearPlaybackMap();
    m_positionTimer.stop();
    // With the timer stopped no tick will follow, so this last update hands out the position where
    // the song came to rest.
    UpdatePosition();
  }
  if (m_hooks.recordingChanged) m_hooks.recordingChanged((bits & song::kRecording) != 0);
  NotifyPlugins(m_song(), MPMSG_TRANSPORT_CHANGED, bits);
}

void FrameSongState::UpdatePosition() {
  song::CVelmoDoc* doc = m_song();
  if (!doc) return;
  m_lastPosition = doc->GetPlayPosition();
  if (views::ITrackViews* views = Views()) views->SetPlayCursor(m_lastPosition);
  if (pluginhost::CPluginManager* manager = doc->PluginManager()) manager->FireTime(m_lastPosition);
  const std::uint32_t tempo = doc->GetEffectiveTempo(doc->GetTempo(false));
  // This goes straight to the listeners and not through OnSongState, so the code 8 of a tick moves
  // their position but never m_backLocation.
  Tell(kLocated, m_lastPosition);
  Tell(kTempo, static_cast<std::intptr_t>(tempo));
  // The engine's recorder is polled so that it moves on; the answer is not needed here.
  doc->IsEngineRecorderIdle();
}

void FrameSongState::Tell(std::uint32_t code, std::intptr_t value) {
  // A listener must not add another one while it is called: the vector may grow and invalidate
  // this loop.
  for (const TransportListener& listener : m_listeners) listener(code, value);
}

} // namespace app
