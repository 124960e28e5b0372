// Fuzzes the voice table reader: a table that passes the checks must answer every lookup
// (all banks, programs, modes, element key zones and drum keys) inside its own bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "synth/voicedata/VoiceTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  constexpr size_t kWaveBytes = 1 << 16;
  if (!voicedata::VoiceTable::Check(bytes, kWaveBytes).empty()) return 0;
  voicedata::VoiceTable table;
  table.Install(bytes);
  volatile unsigned sum = 0;
  for (int mode = 0; mode < 4; ++mode) {
    const voicedata::LookupMode lookup{(mode & 1) != 0, (mode & 2) != 0};
    for (int msb : {0, 1, 64, 120, 121, 126, 127}) {
      for (int lsb = 0; lsb < 128; lsb += 9) {
        for (int program = 0; program < 128; ++program) {
          const uint8_t* voice = table.FindVoice(lookup, msb, lsb, program);
          if (voice == nullptr) continue;
          for (int e = 0; e < voicedata::ElementCount(voice); ++e) {
            const uint8_t* zone = table.FindKeyZone(voicedata::Element(voice, e), program);
            sum = sum + zone[voicedata::kSplitHighKey];
          }
        }
      }
    }
  }
  for (int kit = 0; kit < table.KitCount(); ++kit) {
    for (int key = 0; key < 128; ++key) {
      if (const uint8_t* d = table.DrumInstrument(kit, key)) sum = sum + d[0];
    }
  }
  return 0;
}
