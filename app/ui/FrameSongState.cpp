#include "app/ui/FrameSongState.h"

#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <memory>

namespace app {

namespace {

constexpr int kPositionIntervalMs = 20;
constexpr std::uint32_t kLoopChanged = 3;
constexpr std::uint32_t kTransportBits = 7;
constexpr std::uint32_t kLocated = 8;
constexpr std::uint32_t kTempo = 9;

void NotifyPlugins(song::CVelmoDoc* doc, const GUID& type, DWORD value) {
  pluginhost::CPluginManager* manager = doc ? doc->PluginManager() : nullptr;
  if (!manager) return;
  tagMPMSG message{};
  message.guidType = type;
  message.dwValue = value;
  manager->FireNotify(&message);
}

} // namespace

FrameSongState::FrameSongState(std::function<song::CVelmoDoc*()> song, QObject* parent)
    : QObject(parent), m_song(std::move(song)) {
  m_positionTimer.setInterval(kPositionIntervalMs);
  connect(&m_positionTimer, &QTimer::timeout, this, &FrameSongState::UpdatePosition);
}

bool FrameSongState::HandleMessage(std::uint32_t message, std::uintptr_t code, std::intptr_t value) {
  song::CVelmoDoc* doc = m_song();
  switch (message) {
    case kMsgSongState:
      OnSongState(static_cast<std::uint32_t>(code), value);
      return true;
    case kMsgQueuedWork:
      if (doc && code == 2) doc->SetTransportState(static_cast<std::uint32_t>(value));
      return true;
    case kMsgRemoteTransport:
      if (doc && m_remoteCommand) m_remoteCommand(static_cast<std::uint32_t>(code));
      return true;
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

void FrameSongState::OnSongState(std::uint32_t code, std::intptr_t value) {
  Tell(code, value);
  if (code == kLoopChanged) NotifyPlugins(m_song(), MPMSG_LOOP_CHANGED, 0);
  if (code == kTransportBits) OnTransportBits(static_cast<std::uint32_t>(value));
  if (code == kLocated) m_backLocation = static_cast<std::int32_t>(value);
}

void FrameSongState::OnTransportBits(std::uint32_t bits) {
  if (bits & song::kPlaying) {
    if (!m_positionTimer.isActive()) m_positionTimer.start();
  } else {
    m_positionTimer.stop();
    UpdatePosition();
  }
  NotifyPlugins(m_song(), MPMSG_TRANSPORT_CHANGED, bits);
}

void FrameSongState::UpdatePosition() {
  song::CVelmoDoc* doc = m_song();
  if (!doc) return;
  m_lastPosition = doc->GetPlayPosition();
  if (pluginhost::CPluginManager* manager = doc->PluginManager()) manager->FireTime(m_lastPosition);
  const std::uint32_t tempo = doc->GetEffectiveTempo(doc->GetTempo(false));
  Tell(kLocated, m_lastPosition);
  Tell(kTempo, static_cast<std::intptr_t>(tempo));
}

void FrameSongState::Tell(std::uint32_t code, std::intptr_t value) {
  for (const TransportListener& listener : m_listeners) listener(code, value);
}

} // namespace app
