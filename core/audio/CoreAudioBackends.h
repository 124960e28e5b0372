#pragma once
// Where the audio device finds its hardware: the PCM backends whose devices make the capture
// list (1) and the playback list (4), in list order, and the driver list of the low-latency
// mode (list 0).

#include "platform/audio/AsioDriver.h"
#include "platform/audio/PcmDevice.h"

#include <vector>

namespace core::audio {

struct CoreAudioBackends {
  /// Backends in list order; they outlive the device.
  std::vector<::audio::PcmBackend*> pcm;
  /// The drivers of mode 0; null: none. Outlives the device.
  ::audio::AsioDriverList* asio = nullptr;
};

/// The system's: ALSA PCM and the offline device (the first playback device when the system
/// has no sound card, else the last), and the JACK driver. The backends live for the process.
/// The offline device writes what it plays to the wave file named by ZOLM_OFFLINE_WAVE, and its
/// input plays the wave file named by ZOLM_OFFLINE_INPUT.
/// [any thread]
CoreAudioBackends SystemAudioBackends();

} // namespace core::audio
