#pragma once
// FrameSongState: how the frame follows its song while it plays. The song's state messages
// (1254), the queued work (1255), the audio engine's input and mixer changes (1256 to 1258)
// and device trouble (1259), the remote-control transport commands (1581) and the plug-ins'
// posted player messages (1582) arrive here; the 20 ms position timer runs while the song
// plays and hands the play position to the views, the plug-ins and the transport bars.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace views {
class ITrackViews;
}

namespace app {

inline constexpr std::uint32_t kMsgSongState = 1254;
inline constexpr std::uint32_t kMsgQueuedWork = 1255;
inline constexpr std::uint32_t kMsgInputsChanged = 1256;
inline constexpr std::uint32_t kMsgInputChanged = 1257;
inline constexpr std::uint32_t kMsgMixerSelected = 1258;
inline constexpr std::uint32_t kMsgAudioDeviceEvent = 1259;
inline constexpr std::uint32_t kMsgRemoteTransport = 1581;

/// "Audio Device was changed." (1259 type 3).
inline constexpr std::uint32_t kStrAudioDeviceChanged = 3041;


/// What the song state asks of the frame and the application besides the song.
struct SongStateHooks {
  /// The right pane's views, or null while they do not exist.
  std::function<views::ITrackViews*()> views;
  /// Runs a frame command later, as a posted command would (1255 code 5: Mixdown).
  std::function<void(std::uint16_t command)> postCommand;
  /// Audio off (the application's audio mode loses bit 0), and the device reset (off and on
  /// again when audio is on).
  std::function<void()> switchAudioOff;
  std::function<void()> resetAudio;
  /// Shows "Audio Device was changed." (3041) with OK.
  std::function<void()> showDeviceChanged;
  /// The transport bits said whether the song records (the step-record bar follows it).
  std::function<void(bool recording)> recordingChanged;
};
inline constexpr std::uint32_t kMsgPostedPlayerMessage = 1582;

class FrameSongState final : public QObject {
 public:
  /// A transport bar's view of the song: (code, value) of every state message, then code 8 with
  /// the position and code 9 with the tempo on each position update.
  using TransportListener = std::function<void(std::uint32_t code, std::intptr_t value)>;

  /// `song` gives the frame's song (null: none).
  FrameSongState(std::function<song::CVelmoDoc*()> song, QObject* parent = nullptr);

  /// Handles one of the frame's private messages; false for another message. [UI thread]
  bool HandleMessage(std::uint32_t message, std::uintptr_t code, std::intptr_t value);
  /// Reads the play position and hands it to the plug-ins and the transport bars. [UI thread]
  void UpdatePosition();

  /// Where the remote-control transport commands go (the song's transport).
  void SetRemoteCommandHandler(std::function<void(std::uint32_t)> handler) {
    m_remoteCommand = std::move(handler);
  }
  void SetHooks(SongStateHooks hooks) { m_hooks = std::move(hooks); }
  void AddTransportListener(TransportListener listener) { m_listeners.push_back(std::move(listener)); }
  /// The last located position (0 until the song was first located).
  std::int32_t BackLocation() const { return m_backLocation; }
  bool PositionTimerRunning() const { return m_positionTimer.isActive(); }
  /// The position handed out by the last update.
  std::int32_t LastPosition() const { return m_lastPosition; }

 private:
  void OnSongState(std::uint32_t code, std::intptr_t value);
  void OnTransportBits(std::uint32_t bits);
  void OnQueuedWork(std::uintptr_t code, std::intptr_t value);
  /// Type 0 stops the song and reports `value`; 1 switches audio off and reports it; 2 stops a
  /// running song, reports it and resets the device; 3 tells that the device changed and
  /// resets it.
  void OnAudioDeviceEvent(std::uintptr_t type, std::intptr_t value);
  views::ITrackViews* Views() const { return m_hooks.views ? m_hooks.views() : nullptr; }
  void Tell(std::uint32_t code, std::intptr_t value);

  std::function<song::CVelmoDoc*()> m_song;
  QTimer m_positionTimer;
  std::vector<TransportListener> m_listeners;
  std::function<void(std::uint32_t)> m_remoteCommand;
  SongStateHooks m_hooks;
  std::int32_t m_backLocation = 0;
  std::int32_t m_lastPosition = 0;
};

} // namespace app
