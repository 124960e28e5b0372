#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synth/chip/ChipChannel.h"
#include "synth/chip/ChipShared.h"
#include "synth/chip/CycleCounter.h"
#include "synth/chip/RenderVoice.h"
#include "synth/chip/VoiceMixer.h"

namespace synth {

/// One register write of a batch.
struct ChipWrite {
  uint32_t address;
  uint32_t value;
};

/// The chip's register file and its 256 render voices: decodes register writes, binds render
/// voices to channels at key-on, answers status reads and renders all voices into the mix
/// buffer once per block. All memory is part of the object; nothing is allocated after
/// construction.
class RenderVoicePool {
 public:
  /// Builds the pool at 44100 Hz. `mix` is the chip's mix buffer (kMixFloats, not owned);
  /// `vector` chooses the SSE fetch and filter-and-mix. [control thread]
  RenderVoicePool(float* mix, bool vector, EngineBuildType buildType);

  /// Sets the wave memory the voices read (not owned; `size` bytes). [control thread]
  void SetWaveMemory(const uint8_t* data, size_t size);
  /// Sets the sample rate: tables recomputed when it differs; every voice reset. [control]
  void SetRate(int sampleRate);
  /// Frees every voice, rebinds channel n to voice n. [control thread]
  void Reset();

  /// Decodes and stores one register write (status select, key-on mask or channel register).
  /// [audio thread]
  void WriteChipRegister(uint32_t address, uint32_t value);
  /// Writes `writes` in order. [audio thread]
  void WriteChipRegisters(std::span<const ChipWrite> writes);
  /// Only address 1 of a bank answers: the status of that bank's selected voice. [audio]
  uint32_t ReadChipRegister(uint32_t address) const;

  /// Renders every voice in use into the mix buffer; frees the voices that ended. [audio]
  void RenderVoices();

  /// Number of voices both active and linked. [audio thread]
  int ActiveVoices() const;
  /// The voice pool's load figures: control, sample fetch, filter and mix. [any thread]
  int32_t ControlLoad() const { return m_controlLoad.Value(); }
  int32_t FetchLoad() const { return m_fetchLoad.Value(); }
  int32_t MixLoad() const { return m_mixLoad.Value(); }
  /// Whether the vector forms run. [any thread]
  bool Vector() const { return m_vector; }
  /// The current sample rate. [any thread]
  int Rate() const { return m_shared.tables.sampleRate; }
  /// Read access for tests and diagnostics. [any thread]
  const RenderVoice& Voice(int index) const { return m_voices[index]; }
  const ChipChannel& Channel(int index) const { return m_channels[index]; }
  bool InUse(int index) const { return m_inUse[index] != 0; }

 private:
  void KeyOnMask(int bank, uint32_t mask);
  void SelectStatusVoice(int bank, uint32_t value);
  bool RenderVoiceBlock(RenderVoice& voice);

  ChipShared m_shared;
  alignas(16) int32_t m_fetched[kBlockFrames];
  std::array<ChipChannel, kChipChannels> m_channels{};
  std::array<RenderVoice, kRenderVoices> m_voices{};
  std::array<uint8_t, kRenderVoices> m_inUse{};
  std::array<int, kChipBanks> m_bankVoice{};
  int m_search = 0;
  bool m_vector = false;
  VoiceBatch m_batch;
  AverageLoad m_controlLoad;
  AverageLoad m_fetchLoad;
  AverageLoad m_mixLoad;
};

}  // namespace synth
