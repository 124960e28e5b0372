#pragma once
// An engine on the fixture voice table with a port that records every register write and
// effect control and answers envelope status reads with a settable value.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "synth/chip/ChipConstants.h"
#include "synth/engine/ChipPort.h"
#include "synth/engine/ToneGeneratorEngine.h"
#include "synth/voicedata/tests/FixtureTable.h"

namespace synth::testing {

struct Write {
  uint32_t address;
  uint32_t value;
};

class RecordingPort final : public ChipPort {
 public:
  void Write(uint32_t address, uint32_t value) override { writes.push_back({address, value}); }
  uint32_t Read(uint32_t) override { return status; }
  void Effect(int kind, uint32_t value) override { effects.push_back({static_cast<uint32_t>(kind), value}); }

  /// The registers written on `channel`, in order (bank registers left out).
  std::vector<uint32_t> RegistersOf(int channel) const;
  /// The last value written to `reg` of `channel`, or -1.
  int64_t LastValue(int reg, int channel) const;
  void Clear() {
    writes.clear();
    effects.clear();
  }

  std::vector<testing::Write> writes;
  std::vector<testing::Write> effects;
  uint32_t status = 0x40;  ///< envelope status: full level, not moving
};

class EngineKit {
 public:
  EngineKit();
  void Short(int status, int d1, int d2 = 0) {
    engine.PutEngineShortMessage(static_cast<uint32_t>(status | (d1 << 8) | (d2 << 16)));
  }
  void SysEx(std::initializer_list<int> bytes);
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.EngineTick();
  }
  /// Voices of `part` that sound, in voice order.
  std::vector<int> Sounding(int part) const;
  /// Native parameter change F0 43 10 4C hh mm ll dd F7.
  void Param(int hi, int mid, int low, std::initializer_list<int> data);

  voicedata::fixture::Files files;
  voicedata::VoiceTable table;
  RecordingPort port;
  ToneGeneratorEngine engine;
};

}  // namespace synth::testing
