#pragma once
// In-process loopback MIDI devices for tests and machines without devices: `pairs` outputs
// ("Loopback Out 1", ...) each paired with an input ("Loopback In 1", ...). What an output
// sends arrives at its paired input, time-stamped at sending, delivered on the loopback's own
// thread in the order sent. Messages sent while the paired input is closed are dropped.

#include "platform/midi/MidiBackend.h"

#include <memory>

namespace midi {

class MidiLoopback final : public MidiBackend {
 public:
  /// The clock of the time stamps (null: the timeGetTime scale).
  using TimeSource = DWORD (*)(void* user);

  explicit MidiLoopback(std::size_t pairs, TimeSource now = nullptr, void* user = nullptr);
  ~MidiLoopback() override;

  std::vector<std::string> OutputNames() override;
  std::vector<std::string> InputNames() override;
  /// One output per pair may be open at a time; a second open gives null.
  std::unique_ptr<MidiOutput> OpenOutput(std::size_t index) override;
  std::unique_ptr<MidiInput> OpenInput(std::size_t index, MidiInputSink& sink,
                                       std::size_t bufferCount) override;

  /// Waits (at most two seconds) until everything sent so far has reached the inputs.
  /// [any thread but a sink]
  void Flush();

  struct Shared;

 private:
  std::shared_ptr<Shared> m_shared;
};

} // namespace midi
