#pragma once
// What the pages of the "Audio Setup" sheet work on: the device core's audio side, the
// application's driver configuration and audio settings, the current song, and the
// application's steps the sheet calls. Everything pointed to must outlive the sheet.

#include "core/ICoreAudio.h"
#include "engine/audio/CAudioDriverItem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace engineui {

/// A registered plug-in that can be the song's audio mixer.
struct AudioMixerChoice {
  QString name;
  std::string clsid;  ///< class identifier text in braces
};

struct AudioSetupContext {
  ICoreAudio* audio = nullptr;                        ///< the device core's audio side
  audioengine::CAudioDevSettings* driver = nullptr;   ///< the application's driver configuration
  std::uint32_t* sampleRate = nullptr;                ///< the application's rate
  std::uint32_t* midiToAudioDelay = nullptr;          ///< the application's offset, 100-ns units (signed bits)
  song::CVelmoDoc* song = nullptr;                    ///< the current song, or null
  /// The application's audio switch (audio mode bit 0) and the steps that change it.
  std::function<bool()> audioOn;
  std::function<void(bool on)> switchAudio;
  /// Stops (false) or restarts (true) the song's audio engine; false when it does not start.
  std::function<bool(bool on)> enableEngine;
  /// The application rebuilds its audio port maps from the device core.
  std::function<void()> rebuildPortMaps;

  // The "Others" page.
  std::vector<AudioMixerChoice> mixers;
  std::string* defaultMixer = nullptr;       ///< the application's mixer class identifier text
  std::uint32_t* diskSample = nullptr;       ///< disk buffer bytes
  std::uint32_t* diskBuffers = nullptr;      ///< number of disk buffers
  std::uint32_t* interpolation = nullptr;    ///< 0 fast, 1 slowest frequency conversion
};

} // namespace engineui
