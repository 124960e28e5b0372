/*
 * Keeps device lists and format limits that a test can change while the host runs. One mutex
 * guards them, and the public methods lock it before they look up a device. Devices are created
 * only for names present at that moment, and they stream at the shared clock's pace.
 */
#include "platform/audio/FakePcmBackend.h"

#include "platform/audio/OfflineBackend.h"
#include "platform/audio/ClockedCapture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace audio {

namespace {

constexpr int kDefaultRates[] = {11025, 22050, 44100, 48000, 96000};

// Delivers FakeCaptureSample values as fast as the clock lets frames arrive.
class FakeCapture final : public ClockedCapture {
 public:
  using ClockedCapture::ClockedCapture;

 private:
  std::int16_t Sample(std::uint64_t n) const override { return FakeCaptureSample(n); }
};

} // namespace

std::int16_t FakeCaptureSample(std::uint64_t n) {
  // The product is cut to 16 bits and then read as signed: sample 4095 gives 32760, sample 4096
  // gives -32768 and sample 8192 gives 0 again.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(n * 8));
}

FakePcmBackend::FakePcmBackend(const StreamClock& clock) : m_clock(clock) {}

void FakePcmBackend::SetDevices(PcmDirection direction, std::vector<std::string> names) {
  std::lock_guard lock(m_mutex);
  (direction == PcmDirection::Playback ? m_playback : m_capture) = std::move(names);
}

void FakePcmBackend::SetFormats(const std::string& name, std::vector<PcmFormat> formats) {
  std::lock_guard lock(m_mutex);
  m_formats[name] = std::move(formats);
}

std::vector<std::string> FakePcmBackend::DeviceNames(PcmDirection direction) {
  std::lock_guard lock(m_mutex);
  return direction == PcmDirection::Playback ? m_playback : m_capture;
}

// Takes no lock of its own: the caller must hold m_mutex, and locking it again here would
// deadlock.
bool FakePcmBackend::Present(PcmDirection direction, const std::string& name) const {
  const auto& list = direction == PcmDirection::Playback ? m_playback : m_capture;
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool FakePcmBackend::Supports(PcmDirection direction, const std::string& name,
                              const PcmFormat& format) {
  std::lock_guard lock(m_mutex);
  if (!Present(direction, name)) return false;
  const auto limited = m_formats.find(name);
  // A limit replaces the default rule altogether, so an empty list refuses every format.
  if (limited != m_formats.end())
    return std::find(limited->second.begin(), limited->second.end(), format) != limited->second.end();
  return format.bytesPerSample == 2 && (format.channels == 1 || format.channels == 2) &&
         std::find(std::begin(kDefaultRates), std::end(kDefaultRates), format.rate) !=
             std::end(kDefaultRates);
}

std::unique_ptr<PlaybackPcm> FakePcmBackend::CreatePlayback(const std::string& name) {
  std::lock_guard lock(m_mutex);
  // A device unplugged since it was listed gives null, as a name never listed does.
  if (!Present(PcmDirection::Playback, name)) return nullptr;
  return std::make_unique<OfflinePlayback>(m_clock, std::string(), LateBlock::PlayOn);
}

std::unique_ptr<CapturePcm> FakePcmBackend::CreateCapture(const std::string& name) {
  std::lock_guard lock(m_mutex);
  if (!Present(PcmDirection::Capture, name)) return nullptr;
  return std::make_unique<FakeCapture>(m_clock);
}

} // namespace audio
