#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/OutputStage.h"
#include "synth/chip/RenderVoicePool.h"

namespace synth {

class EffectParamConverter;

/// The chip's processing cost figures (processor cycles / 128, smoothed).
struct ChipLoad {
  int32_t voiceSum = 0;
  int32_t control = 0;
  int32_t fetch = 0;
  int32_t mix = 0;
  int32_t effects = 0;
  int32_t reverb = 0;
  int32_t chorus = 0;
  int32_t variation = 0;
  int32_t output = 0;
};

/// The sound chip: register file and render voices, effect section, effect parameter
/// converter and output stage, rendering blocks of 128 frames. The engine drives it through
/// register writes and effect-control kinds. Everything is allocated by Create; rendering,
/// register writes and effect switches allocate nothing and take no lock.
class SoundChip {
 public:
  SoundChip();
  ~SoundChip();
  SoundChip(const SoundChip&) = delete;
  SoundChip& operator=(const SoundChip&) = delete;

  /// Builds the chip for `buildType`; `plain` forces the plain processing forms. False when
  /// already created or when an allocation fails (then nothing is kept). [control thread]
  bool Create(EngineBuildType buildType, bool plain);
  /// Frees everything; safe in either state. [control thread]
  void Destroy();
  /// Whether Create succeeded. [any thread]
  bool Created() const { return m_pool != nullptr; }

  /// Accepts 11025, 22050, 44100, 48000 and 96000 Hz; resets every voice and recomputes the
  /// effect registers. False (rate kept) for any other rate or before Create. [control]
  bool SetSampleRate(int rate);
  /// The current sample rate (Hz). [any thread]
  int SampleRate() const { return m_rate; }

  /// Sets the wave memory the voices read (not owned; must outlive its use). [control]
  void SetWaveMemory(const uint8_t* data, size_t size);

  /// One register write (see RenderVoicePool). [audio thread]
  void WriteChipRegister(uint32_t address, uint32_t value);
  /// A batch of register writes in order. [audio thread]
  void WriteChipRegisters(std::span<const ChipWrite> writes);
  /// A status read; 0 for every address but a bank's address 1. [audio thread]
  uint32_t ReadChipRegister(uint32_t address) const;

  /// Renders one block of 128 frames, adding into `left` and `right`. [audio thread]
  void RenderBlock(float* left, float* right);
  /// Renders one block of 128 frames, replacing `left` and `right`. [audio thread]
  void RenderBlockReplacing(float* left, float* right);

  /// Effect control by kind (2 clear, 9-12 types, 14-17 parameters, 18/19 mute, 20 raw
  /// coefficient write, 25-28 on switches); other kinds and, in the reduced first build,
  /// kinds other than 2 and 26 are ignored. Answers false when a parameter was rejected.
  /// [control thread]
  bool EffectControl(int kind, uint32_t value);

  /// Left and right peaks since the last read (unit scale), then cleared. [audio thread]
  void ReadMeters(float& left, float& right);
  /// Render voices both active and linked. [audio thread]
  int ActiveVoices() const;
  /// The processing cost figures. [any thread]
  ChipLoad ProcessingCost() const;
  /// Sets the output stage's target gain (1.0 unity) and meter switch. [control thread]
  void SetOutputSwitches(float targetGain, bool meterOn);

  /// Access for tests and the instrument layer. [any thread]
  const RenderVoicePool& Pool() const { return *m_pool; }
  EffectDsp& Effects() { return *m_effects; }
  EffectParamConverter& Converter() { return *m_converter; }
  const float* MixBuffer() const { return m_mix; }

 private:
  void Render(float* left, float* right, bool replacing);

  EngineBuildType m_buildType = EngineBuildType::Full;
  int m_rate = 44100;
  std::unique_ptr<float[]> m_mixStorage;
  float* m_mix = nullptr;
  std::unique_ptr<RenderVoicePool> m_pool;
  std::unique_ptr<EffectDsp> m_effects;
  std::unique_ptr<OutputStage> m_output;
  std::unique_ptr<EffectParamConverter> m_converter;
};

}  // namespace synth
