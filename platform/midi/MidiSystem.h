#pragma once
// The system's MIDI devices as one list over several backends: the outputs (and the inputs) of
// the first backend, then those of the second, and so on. A backend that cannot start lists
// nothing.

#include "platform/midi/MidiBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace midi {

class MidiSystem {
 public:
  /// A system over `backends`, listed in that order.
  explicit MidiSystem(std::vector<std::unique_ptr<MidiBackend>> backends);

  /// Number of output devices (enumerated afresh). [any thread]
  std::size_t OutputCount();
  /// Name of output `index`; false when there is none. [any thread]
  bool OutputName(std::size_t index, std::string& name);
  /// Opens output `index`; null when there is none or it cannot be opened. [any thread]
  std::unique_ptr<MidiOutput> OpenOutput(std::size_t index);

  /// The same for inputs.
  std::size_t InputCount();
  bool InputName(std::size_t index, std::string& name);
  std::unique_ptr<MidiInput> OpenInput(std::size_t index, MidiInputSink& sink,
                                       std::size_t bufferCount);

 private:
  // The backend holding device `index` of the joined list and the index within it.
  template <class Names>
  MidiBackend* Locate(std::size_t index, std::size_t& local, std::string* name, Names names);

  std::mutex m_mutex;
  std::vector<std::unique_ptr<MidiBackend>> m_backends;
};

/// The process's devices: the ALSA sequencer, JACK and, when the setting asks for it, the
/// loopback. Built on first use. [any thread]
MidiSystem& SystemMidi();

/// The setting that lists loopback devices in SystemMidi(): HKEY_CURRENT_USER, this key,
/// DWORD value kLoopbackPairsValue = number of output/input pairs (0 or missing: none).
inline constexpr char kMidiSettingsKey[] = "Software\\Corvane\\Zolm\\Core\\Midi";
inline constexpr char kLoopbackPairsValue[] = "LoopbackPairs";

} // namespace midi
