#include "controls/video/QtClipMedia.h"

#include <QVideoFrame>

#include <algorithm>

// Present only in sanitizer builds. The FFmpeg backend of Qt Multimedia keeps the I/O context
// and the decoder options of every source it opens from a device until the process ends; they
// are the library's, not a fault of the control.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace video {

namespace {

/// The longest a frame counts as on show: two frames at 25 a second.
constexpr REFERENCE_TIME kMaxFrameTime = 800'000;

} // namespace

void QtClipMedia::ChooseBackend() {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QtClipMedia::QtClipMedia(std::vector<unsigned char> bytes, const QUrl& address, Callbacks callbacks)
    : m_callbacks(std::move(callbacks)) {
  m_device.setData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  m_device.open(QIODevice::ReadOnly);
  m_player.setVideoSink(&m_sink);
  QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_sink,
                   [this](QMediaPlayer::MediaStatus status) { OnStatus(status); });
  QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_sink, [this] { EndLoad(false); });
  QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
                   [this](const QVideoFrame& frame) { OnFrame(frame); });
  if (__lsan_disable) __lsan_disable();
  m_player.setSourceDevice(&m_device, address);
  if (__lsan_enable) __lsan_enable();
}

QtClipMedia::~QtClipMedia() {
  QObject::disconnect(&m_player, nullptr, &m_sink, nullptr);
  QObject::disconnect(&m_sink, nullptr, &m_sink, nullptr);
  m_player.stop();
}

void QtClipMedia::Silence() {
  m_silenced = true;
  m_player.stop();
}

void QtClipMedia::OnStatus(QMediaPlayer::MediaStatus status) {
  if (m_silenced) return;
  switch (status) {
    case QMediaPlayer::LoadedMedia:
      EndLoad(m_player.hasVideo());
      break;
    case QMediaPlayer::InvalidMedia:
      EndLoad(false);
      break;
    case QMediaPlayer::EndOfMedia:
      if (m_callbacks.completed) m_callbacks.completed();
      break;
    default:
      break;
  }
}

void QtClipMedia::EndLoad(bool loaded) {
  if (m_loadEnded || m_silenced) return;
  m_loadEnded = true;
  if (m_callbacks.loadEnded) m_callbacks.loadEnded(loaded);
}

void QtClipMedia::OnFrame(const QVideoFrame& frame) {
  if (!frame.isValid() || m_silenced) return;
  if (frame.startTime() >= 0) {
    m_frameTime = frame.startTime() * 10;
    m_frameArrival = std::chrono::steady_clock::now();
  }
  const QImage image = frame.toImage();
  if (image.isNull()) return;
  m_source = image.convertToFormat(QImage::Format_RGB888);
  ShowSource();
}

void QtClipMedia::ShowSource() {
  m_shown = m_source.copy();
  // A picture's rows run top-down in memory, but its height counts as a frame's positive
  // height here: the mirror turns it left to right.
  const FrameDescription description{m_shown.width(), m_shown.height(), 24,
                                     static_cast<std::size_t>(m_shown.bytesPerLine()),
                                     static_cast<std::size_t>(m_shown.sizeInBytes())};
  m_flipper.Transform(description, m_shown.bits());
  if (m_callbacks.frameChanged) m_callbacks.frameChanged();
}

void QtClipMedia::ToggleMirror() {
  m_flipper.Toggle();
  if (!m_source.isNull()) ShowSource();
}

REFERENCE_TIME QtClipMedia::Position() {
  if (m_frameTime < 0 || m_player.playbackState() != QMediaPlayer::PlayingState)
    return m_player.position() * kUnitsPerMillisecond;
  const auto shown = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_frameArrival);
  const REFERENCE_TIME since = std::min<REFERENCE_TIME>(shown.count() * 10, kMaxFrameTime);
  return m_frameTime + static_cast<REFERENCE_TIME>(static_cast<double>(since) * m_player.playbackRate());
}

void QtClipMedia::SetPosition(REFERENCE_TIME position) {
  m_frameTime = -1;
  m_player.setPosition(position / kUnitsPerMillisecond);
}

bool QtClipMedia::Run() {
  m_player.play();
  return m_player.error() == QMediaPlayer::NoError;
}

void QtClipMedia::Pause() { m_player.pause(); }

void QtClipMedia::StopWhenReady() { m_player.stop(); }

void QtClipMedia::SetRate(double rate) {
  if (m_player.playbackRate() != rate) m_player.setPlaybackRate(rate);
}

REFERENCE_TIME QtClipMedia::Duration() const { return m_player.duration() * kUnitsPerMillisecond; }

} // namespace video
