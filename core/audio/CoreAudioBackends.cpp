#include "core/audio/CoreAudioBackends.h"

#include "platform/audio/AlsaPcmBackend.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/audio/OfflineBackend.h"

namespace core::audio {

CoreAudioBackends SystemAudioBackends() {
  // Never destroyed: streams may still run while static objects are torn down at exit.
  static auto* const clock = new ::audio::MonotonicStreamClock;
  static auto* const offline = new ::audio::OfflineBackend(*clock);
  static auto* const alsa = new ::audio::AlsaPcmBackend;
  static auto* const jack = new ::audio::JackDriverList;
  CoreAudioBackends backends;
  if (::audio::AlsaHasSoundCard())
    backends.pcm = {alsa, offline};
  else
    backends.pcm = {offline, alsa};
  backends.asio = jack;
  return backends;
}

} // namespace core::audio
