#include "platform/audio/OfflineBackend.h"

#include "platform/audio/OfflineCapture.h"

#include <algorithm>

namespace audio {

namespace {

bool IsPlainFormat(const PcmFormat& format) {
  return format.rate >= 1000 && format.rate <= 384000 && format.channels >= 1 &&
         format.channels <= 2 && format.bytesPerSample >= 1 && format.bytesPerSample <= 4;
}

} // namespace

OfflinePlayback::OfflinePlayback(const StreamClock& clock, std::string wavePath)
    : m_clock(clock), m_wavePath(std::move(wavePath)) {}

OfflinePlayback::~OfflinePlayback() { Close(); }

bool OfflinePlayback::OpenDevice() {
  if (!IsPlainFormat(Format())) return false;
  m_playing = false;
  m_played = 0;
  m_framesAtPlay = 0;
  return m_wavePath.empty() || m_wave.Open(m_wavePath, Format());
}

void OfflinePlayback::CloseDevice() {
  std::lock_guard lock(m_mutex);
  CatchUp();
  m_playing = false;
  if (m_wave.IsOpen()) m_wave.Commit();
}

bool OfflinePlayback::Play() {
  std::lock_guard lock(m_mutex);
  if (RingBytes() == 0) return false;
  if (!m_playing) {
    m_playing = true;
    m_playStartNs = m_clock.NowNs();
    m_framesAtPlay = m_played;
  }
  return true;
}

void OfflinePlayback::Halt() {
  std::lock_guard lock(m_mutex);
  CatchUp();
  m_playing = false;
}

void OfflinePlayback::CatchUp() {
  if (!m_playing) return;
  const std::int64_t elapsed = std::max<std::int64_t>(0, m_clock.NowNs() - m_playStartNs);
  // ns x rate stays within 64 bits for some three years at 96 kHz.
  const std::uint64_t now =
      m_framesAtPlay + static_cast<std::uint64_t>(elapsed) * Format().rate / 1000000000;
  if (now <= m_played) return;
  if (m_wave.IsOpen()) {
    const std::uint32_t frameBytes = Format().BytesPerFrame();
    std::uint8_t staging[4096];
    const std::uint32_t chunkFrames = sizeof(staging) / frameBytes;
    for (std::uint64_t at = m_played; at < now;) {
      const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkFrames, now - at));
      Read(static_cast<std::uint32_t>(at % RingFrames()) * frameBytes, staging, frames * frameBytes);
      m_wave.Append(staging, frames * frameBytes);
      at += frames;
    }
  }
  m_played = now;
}

bool OfflinePlayback::PlayPosition(std::uint32_t* offsetBytes) {
  std::lock_guard lock(m_mutex);
  if (RingBytes() == 0) return false;
  CatchUp();
  *offsetBytes = static_cast<std::uint32_t>(m_played % RingFrames()) * Format().BytesPerFrame();
  return true;
}

std::uint64_t OfflinePlayback::PlayedFrames() const {
  std::lock_guard lock(m_mutex);
  return m_played;
}

OfflineBackend::OfflineBackend(const StreamClock& clock) : m_clock(clock) {}

void OfflineBackend::SetWavePath(std::string path) {
  std::lock_guard lock(m_mutex);
  m_wavePath = std::move(path);
}

void OfflineBackend::SetCaptureWavePath(std::string path) {
  std::lock_guard lock(m_mutex);
  m_captureWavePath = std::move(path);
}

std::vector<std::string> OfflineBackend::DeviceNames(PcmDirection direction) {
  if (direction == PcmDirection::Capture) {
    // The input is there once a test or the user names the file it plays in.
    std::lock_guard lock(m_mutex);
    if (m_captureWavePath.empty()) return {};
    return {kOfflineInputName};
  }
  return {kOfflineDeviceName};
}

bool OfflineBackend::Supports(PcmDirection direction, const std::string& name,
                              const PcmFormat& format) {
  if (direction == PcmDirection::Capture)
    return name == kOfflineInputName && IsPlainFormat(format) && format.bytesPerSample == 2;
  return direction == PcmDirection::Playback && name == kOfflineDeviceName && IsPlainFormat(format);
}

std::unique_ptr<PlaybackPcm> OfflineBackend::CreatePlayback(const std::string& name) {
  if (name != kOfflineDeviceName) return nullptr;
  std::lock_guard lock(m_mutex);
  return std::make_unique<OfflinePlayback>(m_clock, m_wavePath);
}

std::unique_ptr<CapturePcm> OfflineBackend::CreateCapture(const std::string& name) {
  if (name != kOfflineInputName) return nullptr;
  std::lock_guard lock(m_mutex);
  return std::make_unique<OfflineCapture>(m_clock, m_captureWavePath);
}

} // namespace audio
