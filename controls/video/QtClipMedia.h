#pragma once
// QtClipMedia: one loaded clip on Qt Multimedia: a media player reading the clip's bytes from
// memory, its frames taken by a video sink, with no audio output, so the clip's own sound
// never plays. Each frame becomes an RGB888 picture that the clip's mirror passes. The end of
// a load (a clip without video fails it), the end of the clip and each new frame are
// reported through callbacks. [UI thread]

#include "controls/video/ClipFollower.h"
#include "controls/video/FrameMirror.h"

#include <QBuffer>
#include <QImage>
#include <QMediaPlayer>
#include <QVideoSink>

#include <chrono>
#include <functional>
#include <vector>

namespace video {

class QtClipMedia final : public ClipMedia {
 public:
  struct Callbacks {
    std::function<void(bool loaded)> loadEnded;  ///< once, when the clip opened or failed
    std::function<void()> completed;             ///< the clip reached its end
    std::function<void()> frameChanged;
  };

  /// Chooses the FFmpeg backend for the players of this process unless a backend is chosen
  /// already; call before the first player.
  static void ChooseBackend();

  /// Opens `bytes` (named `address`) and starts loading.
  QtClipMedia(std::vector<unsigned char> bytes, const QUrl& address, Callbacks callbacks);
  ~QtClipMedia();
  QtClipMedia(const QtClipMedia&) = delete;
  QtClipMedia& operator=(const QtClipMedia&) = delete;

  // ClipMedia
  /// While playing: the time of the frame on show, advanced at the playback rate for the time
  /// since it arrived (at most a frame's time), which is finer than the player's own position;
  /// else, and until the first frame after a seek, the player's position.
  REFERENCE_TIME Position() override;
  void SetPosition(REFERENCE_TIME position) override;
  bool Run() override;
  void Pause() override;
  void StopWhenReady() override;
  void SetRate(double rate) override;

  /// The clip's duration in reference time.
  REFERENCE_TIME Duration() const;
  /// The latest frame as shown (mirrored when the mirror is on); null before the first.
  const QImage& Frame() const { return m_shown; }
  /// The clip's own frame size.
  QSize NativeSize() const { return m_source.size(); }
  bool Mirrored() const { return m_flipper.Mirrored(); }
  /// Toggles the mirror and passes the latest frame through it again.
  void ToggleMirror();
  /// Stops the clip and reports nothing more (a clip let go, perhaps from its own callback).
  void Silence();

 private:
  void OnStatus(QMediaPlayer::MediaStatus status);
  void OnFrame(const QVideoFrame& frame);
  void ShowSource();
  void EndLoad(bool loaded);

  Callbacks m_callbacks;
  QBuffer m_device;
  QVideoSink m_sink;
  QMediaPlayer m_player;
  CFlipper m_flipper;
  QImage m_source;
  QImage m_shown;
  /// The start time of the frame on show (-1: none since the last seek), and when it came.
  REFERENCE_TIME m_frameTime = -1;
  std::chrono::steady_clock::time_point m_frameArrival;
  bool m_loadEnded = false;
  bool m_silenced = false;
};

} // namespace video
