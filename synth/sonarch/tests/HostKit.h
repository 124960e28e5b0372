#pragma once
// A small VST 2 host for the tests: loads an instrument module by path, calls its "main",
// feeds it the events of a standard MIDI file at their sample times and renders the song.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst2/Vst2Types.h"

namespace sonarch::test {

/// One timed MIDI message (status byte first; system exclusive with its F0 byte).
struct TimedMessage {
  int64_t frame = 0;
  std::vector<uint8_t> bytes;
};

/// The messages of a standard MIDI file (type 0 or 1) with tempo changes applied; empty when
/// the file cannot be read.
std::vector<TimedMessage> ReadMidiFile(const std::string& path, int sampleRate);

class Host {
 public:
  /// Loads `module` and creates its effect through "main"; Ok() tells whether it worked.
  explicit Host(const std::string& module);
  ~Host();
  bool Ok() const { return m_effect != nullptr; }
  vst2::AEffect* Effect() { return m_effect; }

  /// Renders `messages` and `tailFrames` more, in host blocks of `block` frames; interleaved
  /// stereo samples.
  std::vector<float> Render(const std::vector<TimedMessage>& messages, int64_t tailFrames, int block = 512);

 private:
  void* m_library = nullptr;
  vst2::AEffect* m_effect = nullptr;
};

/// Writes 16-bit stereo PCM at 44100 Hz; false on failure.
bool WriteWave(const std::string& path, const std::vector<float>& interleaved);
/// Power of one channel at `hz` over [first, first + count) frames (Goertzel).
double PowerAt(const std::vector<float>& interleaved, int channel, int64_t first, int64_t count, double hz);

}  // namespace sonarch::test
