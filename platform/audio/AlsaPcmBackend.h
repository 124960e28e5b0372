#pragma once
// ALSA PCM devices: the playback and capture PCMs of the device hints (the "null" PCM is left
// out of the lists, though it can be opened by name). A playback device keeps the caller's
// ring in memory and a feeding thread writes it to the PCM in periods; the play position is
// what the PCM has played (frames written minus its delay). Capture reads blocks into the
// queued slots on a thread of its own. A device that takes data faster than real time (the
// "null" PCM) is paced by the monotonic clock, so positions still move at the rate.

#include "platform/audio/PcmDevice.h"

namespace audio {

/// True when the system has at least one sound card. [any thread]
bool AlsaHasSoundCard();

class AlsaPcmBackend final : public PcmBackend {
 public:
  std::vector<std::string> DeviceNames(PcmDirection direction) override;
  bool Supports(PcmDirection direction, const std::string& name, const PcmFormat& format) override;
  /// Any PCM name ALSA can open, listed or not ("null", "hw:0,0"). [UI thread]
  std::unique_ptr<PlaybackPcm> CreatePlayback(const std::string& name) override;
  std::unique_ptr<CapturePcm> CreateCapture(const std::string& name) override;
};

} // namespace audio
