#pragma once
// A backend for tests: devices that come and go as the test says, formats the test chooses,
// playback that moves at a clock's pace and capture that delivers a known ramp at that pace.

#include "platform/audio/PcmDevice.h"
#include "platform/audio/StreamClock.h"

#include <map>
#include <mutex>

namespace audio {

/// The value of captured sample `n` (counting interleaved samples of one stream from 0):
/// a ramp that steps by 8 and wraps in the 16-bit range, so every block differs.
std::int16_t FakeCaptureSample(std::uint64_t n);

class FakePcmBackend final : public PcmBackend {
 public:
  /// Streams at `clock`'s pace (which outlives the backend and its devices). [UI thread]
  explicit FakePcmBackend(const StreamClock& clock);

  /// Replaces the device list of `direction` (plugging and unplugging). [any thread]
  void SetDevices(PcmDirection direction, std::vector<std::string> names);
  /// Limits the formats device `name` takes; without a call every 16-bit mono or stereo
  /// format at 11025, 22050, 44100, 48000 and 96000 Hz is taken. [any thread]
  void SetFormats(const std::string& name, std::vector<PcmFormat> formats);

  std::vector<std::string> DeviceNames(PcmDirection direction) override;
  bool Supports(PcmDirection direction, const std::string& name, const PcmFormat& format) override;
  std::unique_ptr<PlaybackPcm> CreatePlayback(const std::string& name) override;
  std::unique_ptr<CapturePcm> CreateCapture(const std::string& name) override;

 private:
  bool Present(PcmDirection direction, const std::string& name) const;

  const StreamClock& m_clock;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_playback;
  std::vector<std::string> m_capture;
  std::map<std::string, std::vector<PcmFormat>> m_formats;
};

} // namespace audio
