#include "platform/audio/OfflineBackend.h"

#include "platform/audio/OfflineCapture.h"
#include "platform/sys/EventLogText.h"

#include <algorithm>
#include <string>

namespace audio {

namespace {

bool IsPlainFormat(const PcmFormat& format) {
  return format.rate >= 1000 && format.rate <= 384000 && format.channels >= 1 &&
         format.channels <= 2 && format.bytesPerSample >= 1 && format.bytesPerSample <= 4;
}

} // namespace

OfflinePlayback::OfflinePlayback(const StreamClock& clock, std::string wavePath, LateBlock late)
    : m_clock(clock), m_wavePath(std::move(wavePath)), m_late(late) {}

OfflinePlayback::~OfflinePlayback() { Close(); }

bool OfflinePlayback::OpenDevice() {
  if (!IsPlainFormat(Format())) return false;
  m_playing = false;
  m_played = 0;
  m_playedShared.store(0, std::memory_order_relaxed);
  m_framesAtPlay = 0;
  m_waitedFrames = 0;
  m_lateBlocks = 0;
  m_waiting = false;
  m_fileWaits = 0;
  m_waitingForFile = false;
  m_writtenEnd.store(0, std::memory_order_relaxed);
  return m_wavePath.empty() || m_wave.Open(m_wavePath, Format());
}

void OfflinePlayback::CloseDevice() {
  std::lock_guard lock(m_mutex);
  CatchUp();
  m_playing = false;
  if (m_wave.IsOpen()) m_wave.Commit();
  ReportWaits();
  // A second Close (the destructor's) reports nothing again.
  m_lateBlocks = 0;
  m_fileWaits = 0;
}

void OfflinePlayback::ReportWaits() const {
  if (m_lateBlocks != 0)
    sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                         std::string(kOfflineDeviceName) + ": " + std::to_string(m_lateBlocks) +
                             " late blocks; playback waited for them, so what played has no gaps.");
  if (m_fileWaits != 0)
    sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                         std::string(kOfflineDeviceName) + ": playback waited " + std::to_string(m_fileWaits) +
                             " times for the wave file to be written, so the file has no gaps.");
}

bool OfflinePlayback::Play() {
  std::lock_guard lock(m_mutex);
  if (RingBytes() == 0) return false;
  if (!m_playing) {
    m_playing = true;
    m_playStartNs = m_clock.NowNs();
    m_framesAtPlay = m_played;
    m_waitedFrames = 0;
    m_waiting = false;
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
  std::uint64_t now = m_framesAtPlay + static_cast<std::uint64_t>(elapsed) * Format().rate / 1000000000 -
                      m_waitedFrames;
  const std::uint64_t written = m_writtenEnd.load(std::memory_order_acquire);
  if (m_late == LateBlock::Wait && written != 0 && now > written) {
    // The next block is late: the position waits at the end of what was written, and the
    // clock's time from there on is left out.
    const std::uint64_t waitAt = std::max(m_played, written);
    m_waitedFrames += now - waitAt;
    now = waitAt;
    if (!m_waiting) ++m_lateBlocks;
    m_waiting = true;
  } else {
    m_waiting = false;
  }
  if (now <= m_played) return;
  if (m_wave.IsOpen()) {
    const std::uint32_t frameBytes = Format().BytesPerFrame();
    const std::uint64_t room = m_wave.RoomBytes() / frameBytes;
    if (now - m_played > room) {
      // The file's writer is a whole queue behind: the position waits for it as for a late
      // block, so the file has no gap.
      m_waitedFrames += now - m_played - room;
      now = m_played + room;
      if (!m_waitingForFile) ++m_fileWaits;
      m_waitingForFile = true;
    } else {
      m_waitingForFile = false;
    }
    std::uint8_t staging[4096];
    const std::uint32_t chunkFrames = sizeof(staging) / frameBytes;
    for (std::uint64_t at = m_played; at < now;) {
      const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkFrames, now - at));
      Read(static_cast<std::uint32_t>(at % RingFrames()) * frameBytes, staging, frames * frameBytes);
      m_wave.Queue(staging, frames * frameBytes);
      at += frames;
    }
  }
  m_played = now;
  m_playedShared.store(now, std::memory_order_release);
}

void OfflinePlayback::Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) {
  RingPlayback::Write(offsetBytes, data, bytes);
  const std::uint32_t ringBytes = RingBytes();
  if (ringBytes == 0 || bytes == 0) return;
  const std::uint64_t ringFrames = RingFrames();
  const std::uint64_t endInRing =
      (offsetBytes % ringBytes + std::min(bytes, ringBytes)) / Format().BytesPerFrame() % ringFrames;
  std::uint64_t end = m_writtenEnd.load(std::memory_order_relaxed);
  if (end == 0) {
    // The first block lies in the lap being played, or in the next one when it ends behind
    // the position.
    const std::uint64_t played = m_playedShared.load(std::memory_order_acquire);
    end = played - played % ringFrames + endInRing;
    if (end <= played) end += ringFrames;
  } else {
    // Each block follows the last one, at most a lap on.
    end += (endInRing + ringFrames - end % ringFrames) % ringFrames;
  }
  m_writtenEnd.store(end, std::memory_order_release);
}

bool OfflinePlayback::PlayPosition(std::uint32_t* offsetBytes) {
  if (RingBytes() == 0) return false;
  std::unique_lock lock(m_mutex, std::try_to_lock);
  // Held by the user-interface thread (Play, Halt, a count): the position it leaves is as
  // good, and the next call moves on from it.
  if (lock) CatchUp();
  const std::uint64_t played = m_playedShared.load(std::memory_order_acquire);
  *offsetBytes = static_cast<std::uint32_t>(played % RingFrames()) * Format().BytesPerFrame();
  return true;
}

std::uint64_t OfflinePlayback::PlayedFrames() const {
  std::lock_guard lock(m_mutex);
  return m_played;
}

std::uint64_t OfflinePlayback::LateBlocks() const {
  std::lock_guard lock(m_mutex);
  return m_lateBlocks;
}

std::uint64_t OfflinePlayback::FileWaits() const {
  std::lock_guard lock(m_mutex);
  return m_fileWaits;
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
