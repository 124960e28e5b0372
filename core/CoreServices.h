#pragma once
// What a core object is built on: its MIDI devices, its clock and its audio device. The
// defaults are the system's; tests give a loopback MIDI system, a virtual clock and a fake
// audio device.

#include "core/AudioDeviceFactory.h"

namespace midi {
class MidiSystem;
}

namespace core {

class CoreClock;

struct CoreServices {
  /// Makes the core's audio device; null: the core has none (ICoreAudio answers E_FAIL).
  AudioDeviceFactory audioDevice = nullptr;
  /// The MIDI devices; null: the process's (midi::SystemMidi()). Must outlive the core.
  midi::MidiSystem* midi = nullptr;
  /// The clock; null: the system clock with the multimedia timer. Must outlive the core.
  CoreClock* clock = nullptr;
};

} // namespace core
