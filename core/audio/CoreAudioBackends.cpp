#include "core/audio/CoreAudioBackends.h"

#include "platform/audio/AlsaPcmBackend.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/audio/OfflineBackend.h"

#include <cstdlib>

namespace core::audio {

CoreAudioBackends SystemAudioBackends() {
  // Never destroyed: streams may still run while static objects are torn down at exit.
  static auto* const clock = new ::audio::MonotonicStreamClock;
  static auto* const offline = new ::audio::OfflineBackend(*clock);
  static auto* const alsa = new ::audio::AlsaPcmBackend;
  static auto* const jack = new ::audio::JackDriverList;
  // ZOLM_OFFLINE_WAVE names the wave file the offline device writes what it plays to, and
  // ZOLM_OFFLINE_INPUT the 16-bit wave file its input hears (unset: none, and no input), both
  // read whenever a device is made, so that a song can be heard and recorded without a sound
  // card.
  const char* offlineWave = std::getenv("ZOLM_OFFLINE_WAVE");
  offline->SetWavePath(offlineWave ? offlineWave : "");
  const char* offlineInput = std::getenv("ZOLM_OFFLINE_INPUT");
  offline->SetCaptureWavePath(offlineInput ? offlineInput : "");
  CoreAudioBackends backends;
  if (::audio::AlsaHasSoundCard())
    backends.pcm = {alsa, offline};
  else
    backends.pcm = {offline, alsa};
  backends.asio = jack;
  return backends;
}

} // namespace core::audio
