#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/SoundChip.h"
#include "synth/chip/WaveMemory.h"

namespace synth::testkit {

/// Register values of one note on one channel, with the neutral defaults of a test note:
/// full level, dry only, filter open, no LFO, instant attack and sustain at full level.
struct NoteSetup {
  uint32_t waveAddress = 0;
  uint32_t loopStart = 0;
  uint32_t loopLength = 64;
  uint32_t format = 0;        // 1536: 0 16-bit, 0x80 8-bit; low bits loop fraction
  uint32_t pitch = 0x1400;    // octave 1, mantissa 1024: the stored rate at 44100 Hz
  uint32_t filter = 2047;     // 1024: cutoff open, resonance 0
  uint32_t attack = 0;        // 1216
  uint32_t attackLevel = 0;   // 1217
  uint32_t stageRate = 0;     // 1280
  uint32_t stageTarget = 0;   // 1281
  uint32_t total = 0;         // 1472
  uint32_t pan = 0;           // 1473
  uint32_t dry = 0;           // 1345
  uint32_t reverb = 255;      // 1344
  uint32_t chorus = 255;      // 1408
  uint32_t variation = 255;   // 1409
  uint32_t lfo = 0;           // 1152
  uint32_t lfoPitch = 0;      // 1153
};

/// Writes every register of `note` on `channel` and keys it on.
inline void PlayNote(SoundChip& chip, int channel, const NoteSetup& n) {
  const auto ch = static_cast<uint32_t>(channel);
  const ChipWrite writes[] = {
      {ChipAddress(320, ch), n.loopStart},     {ChipAddress(1024, ch), n.filter},
      {ChipAddress(1088, ch), 0},              {ChipAddress(1089, ch), 0},
      {ChipAddress(1152, ch), n.lfo},          {ChipAddress(1153, ch), n.lfoPitch},
      {ChipAddress(1216, ch), n.attack},       {ChipAddress(1217, ch), n.attackLevel},
      {ChipAddress(1280, ch), n.stageRate},    {ChipAddress(1281, ch), n.stageTarget},
      {ChipAddress(1344, ch), n.reverb},       {ChipAddress(1345, ch), n.dry},
      {ChipAddress(1408, ch), n.chorus},       {ChipAddress(1409, ch), n.variation},
      {ChipAddress(1472, ch), n.total},        {ChipAddress(1473, ch), n.pan},
      {ChipAddress(1536, ch), n.format},       {ChipAddress(1600, ch), n.waveAddress},
      {ChipAddress(1664, ch), n.pitch},        {ChipAddress(1728, ch), n.loopLength},
      {BankAddress(8, ch / 32), 1u << (ch % 32)}};
  chip.WriteChipRegisters(writes);
}

/// A wave memory holding one cycle of a sine of `length` samples (amplitude `amplitude`),
/// followed by its first sample again as the interpolation partner of the loop's end.
inline WaveMemory SineCycle(int length, double amplitude = 16000.0) {
  std::vector<int16_t> s(length + 1);
  for (int i = 0; i <= length; ++i) {
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * (i % length) / length)));
  }
  WaveMemory memory;
  memory.Append16(s);
  return memory;
}

/// A created chip at `rate` reading `memory`, effects as the chip starts them.
inline void Prepare(SoundChip& chip, const WaveMemory& memory, int rate = 44100,
                    bool plain = false, EngineBuildType build = EngineBuildType::Full) {
  chip.Create(build, plain);
  chip.SetSampleRate(rate);
  chip.SetWaveMemory(memory.Data(), memory.Size());
}

/// Renders `blocks` blocks (replacing) and answers the left and right channels.
inline void Render(SoundChip& chip, int blocks, std::vector<float>& left,
                   std::vector<float>& right) {
  left.assign(static_cast<size_t>(blocks) * kBlockFrames, 0.0f);
  right.assign(left.size(), 0.0f);
  for (int b = 0; b < blocks; ++b) {
    chip.RenderBlockReplacing(left.data() + b * kBlockFrames, right.data() + b * kBlockFrames);
  }
}

}  // namespace synth::testkit
