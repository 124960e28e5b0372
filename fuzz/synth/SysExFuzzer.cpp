// Fuzzes the engine's message entries on the fixture voice table: the input is split into
// system-exclusive byte runs and short messages (first byte of each piece chooses), fed to
// PutEngineSysExBytes and PutEngineShortMessage with ticks in between. Nothing may read or
// write outside the engine's buffers.
#include <cstddef>
#include <cstdint>

#include "synth/engine/ChipPort.h"
#include "synth/engine/ToneGeneratorEngine.h"
#include "synth/voicedata/tests/FixtureTable.h"

namespace {

class NullPort final : public synth::ChipPort {
 public:
  void Write(uint32_t, uint32_t) override {}
  uint32_t Read(uint32_t) override { return status; }
  void Effect(int, uint32_t) override {}
  uint32_t status = 0x40;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto files = voicedata::fixture::Build();
  static voicedata::VoiceTable table = [] {
    voicedata::VoiceTable t;
    t.Install(files.table);
    return t;
  }();
  NullPort port;
  synth::ToneGeneratorEngine engine(port);
  engine.InstallVoiceTable(&table);
  engine.EnginePowerOn();
  size_t at = 0;
  while (at < size) {
    const uint8_t selector = data[at++];
    if ((selector & 1) != 0) {
      const size_t n = std::min<size_t>(size - at, selector >> 1);
      engine.PutEngineSysExBytes(data + at, n);
      at += n;
    } else if (at + 3 <= size) {
      engine.PutEngineShortMessage(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16);
      at += 3;
    } else {
      break;
    }
    port.status = selector;
    if ((selector & 6) == 6) engine.EngineTick();
  }
  engine.EngineReset();
  return 0;
}
