/*
 * Builds the messages the tests send and reads back what the port recorded and which voices sound.
 * The constructor powers up an engine on the fixture table and clears the port last, so a test
 * sees only writes made after the setup. RegistersOf and LastValue search that log from its start,
 * in write order.
 */
#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {

std::vector<uint32_t> RecordingPort::RegistersOf(int channel) const {
  std::vector<uint32_t> regs;
  for (const auto& w : writes) {
    const uint32_t local = w.address & 0x0FFF;
    if (local == 1 || local == 8 || local < 256) continue;
    // Bits 12 to 15 hold the bank of 32 and bits 1 to 5 the channel in it: 14CBh is channel 1 * 32
    // + 5 = 37, and clearing those five low bits leaves register 4C1h = 1217.
    const int ch = static_cast<int>(((w.address >> 12) & 0xF) * 32 + ((w.address >> 1) & 31));
    if (ch == channel) regs.push_back((w.address & 0x0FFF) & ~0x3Eu);
  }
  return regs;
}

int64_t RecordingPort::LastValue(int reg, int channel) const {
  const uint32_t address = ChipAddress(static_cast<uint32_t>(reg), static_cast<uint32_t>(channel));
  int64_t v = -1;
  for (const auto& w : writes) {
    if (w.address == address) v = w.value;
  }
  return v;
}

EngineKit::EngineKit() : files(voicedata::fixture::Build()), engine(port) {
  table.Install(files.table);
  engine.InstallVoiceTable(&table);
  engine.EnginePowerOn();
  engine.SetPolyphonyRequest(64);
  engine.EngineTick();
  port.Clear();
}

void EngineKit::SysEx(std::initializer_list<int> bytes) {
  std::vector<uint8_t> b;
  for (int x : bytes) b.push_back(static_cast<uint8_t>(x));
  engine.PutEngineSysExBytes(b.data(), b.size());
}

void EngineKit::Param(int hi, int mid, int low, std::initializer_list<int> data) {
  std::vector<uint8_t> b = {0xF0, 0x43, 0x10, 0x4C, static_cast<uint8_t>(hi), static_cast<uint8_t>(mid),
                            static_cast<uint8_t>(low)};
  for (int x : data) b.push_back(static_cast<uint8_t>(x));
  b.push_back(0xF7);
  engine.PutEngineSysExBytes(b.data(), b.size());
}

std::vector<int> EngineKit::Sounding(int part) const {
  std::vector<int> out;
  for (int v = 0; v < 128; ++v) {
    if (engine.Voice(v).sounding && engine.Voice(v).part == part) out.push_back(v);
  }
  return out;
}

}  // namespace synth::testing
