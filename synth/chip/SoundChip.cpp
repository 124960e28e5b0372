/*
 * Owns the parts of the sound chip and the one mix buffer they share, and forwards register
 * writes, effect controls and load queries to them. For each block the buffer is cleared, the
 * voices render, the effect stage runs and the output stage delivers left and right. Create has to
 * succeed before the register, render and meter calls, which use the parts without asking;
 * SetSampleRate and EffectControl answer false instead.
 */
#include "synth/chip/SoundChip.h"

#include <cstring>
#include <new>

#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/FpModeGuard.h"

namespace synth {

SoundChip::SoundChip() = default;

SoundChip::~SoundChip() { Destroy(); }

bool SoundChip::Create(EngineBuildType buildType, bool plain) {
  if (Created()) return false;
  try {
    m_buildType = buildType;
    // The mix buffer sits on a 16-byte boundary inside a slightly larger allocation.
    m_mixStorage.reset(new float[kMixFloats + 4]());
    const auto address = reinterpret_cast<uintptr_t>(m_mixStorage.get());
    // Rounding up skips at most 15 bytes, which the 4 extra floats (16 bytes) cover: an address
    // ending in hex 8 moves on by 8 bytes, or 2 floats.
    m_mix = reinterpret_cast<float*>((address + 15) & ~static_cast<uintptr_t>(15));
    const bool vector = !plain;
    // Pool, effects and converter stay in locals until nothing more can throw. On a failed
    // allocation they are freed first, while the buffer still exists, and Destroy then clears the
    // members.
    auto pool = std::make_unique<RenderVoicePool>(m_mix, vector, buildType);
    auto effects = std::make_unique<EffectDsp>();
    if (!effects->Create()) throw std::bad_alloc();
    effects->Initialise(m_mix, vector, buildType);
    m_output = std::make_unique<OutputStage>(m_mix, vector);
    // Moving the unique_ptr below leaves the EffectDsp object where it is, so the reference given
    // here stays valid.
    auto converter = std::make_unique<EffectParamConverter>(*effects);
    converter->Initialise();
    m_effects = std::move(effects);
    m_converter = std::move(converter);
    m_pool = std::move(pool);
  } catch (const std::bad_alloc&) {
    Destroy();
    return false;
  }
  m_rate = 44100;
  return true;
}

void SoundChip::Destroy() {
  // The converter goes before the effects it was built on, and the buffer last, after the parts
  // that were handed a pointer into it.
  m_converter.reset();
  m_output.reset();
  m_effects.reset();
  m_pool.reset();
  m_mixStorage.reset();
  m_mix = nullptr;
}

bool SoundChip::SetSampleRate(int rate) {
  if (!Created()) return false;
  if (rate != 11025 && rate != 22050 && rate != 44100 && rate != 48000 && rate != 96000) {
    return false;
  }
  m_rate = rate;
  m_pool->SetRate(rate);
  m_output->SetRate(rate);
  m_converter->SetConverterRate(rate);
  return true;
}

void SoundChip::SetWaveMemory(const uint8_t* data, size_t size) {
  m_pool->SetWaveMemory(data, size);
}

void SoundChip::WriteChipRegister(uint32_t address, uint32_t value) {
  m_pool->WriteChipRegister(address, value);
}

void SoundChip::WriteChipRegisters(std::span<const ChipWrite> writes) {
  m_pool->WriteChipRegisters(writes);
}

uint32_t SoundChip::ReadChipRegister(uint32_t address) const {
  return m_pool->ReadChipRegister(address);
}

void SoundChip::RenderBlock(float* left, float* right) { Render(left, right, false); }

void SoundChip::RenderBlockReplacing(float* left, float* right) { Render(left, right, true); }

void SoundChip::Render(float* left, float* right, bool replacing) {
  // The guard needs its name: an unnamed temporary would end with this statement instead of after
  // the output stage.
  const FpModeGuard mode;
  std::memset(m_mix, 0, sizeof(float) * kMixFloats);
  m_pool->RenderVoices();
  m_effects->RunEffectStage();
  m_output->Run(left, right, replacing);
}

bool SoundChip::EffectControl(int kind, uint32_t value) {
  if (!Created()) return false;
  // This build acts on just two kinds, the clear and the reverb switch, and answers true to the
  // others without doing anything.
  if (m_buildType == EngineBuildType::ReducedFirst && kind != 2 && kind != 26) return true;
  EffectDsp& dsp = *m_effects;
  const bool on = value != 0;
  switch (kind) {
    case 2: m_converter->ClearEffects(); return true;
    case 9:
      // One byte per field, highest first: 0x01020304 sets reverb type 1, chorus type 2 and
      // variation type 3, number 4. Kinds 10 to 12 read the same positions.
      m_converter->SetEffectType(kUnitReverb, static_cast<int>(value >> 24));
      m_converter->SetEffectType(kUnitChorus, static_cast<int>((value >> 16) & 0xFF));
      m_converter->SetEffectType(kUnitVariation, static_cast<int>((value >> 8) & 0xFF),
                                 static_cast<int>(value & 0xFF));
      return true;
    case 10: m_converter->SetEffectType(kUnitReverb, static_cast<int>(value >> 24)); return true;
    case 11:
      m_converter->SetEffectType(kUnitChorus, static_cast<int>((value >> 16) & 0xFF));
      return true;
    case 12:
      m_converter->SetEffectType(kUnitVariation, static_cast<int>((value >> 8) & 0xFF),
                                 static_cast<int>(value & 0xFF));
      return true;
    case 14: case 15: case 16: case 17:
      // Kind 15 with 0x0005007F passes unit 1, index 5 and value 127; the converter's answer
      // becomes the result.
      return m_converter->SetEffectParameter(kind - 14, static_cast<int>((value >> 16) & 0xFF),
                                             static_cast<int>(value & 0xFFFF));
    case 18:
    case 19: m_converter->MuteEffectReturn(static_cast<int>(value & 0xFF), kind == 18); return true;
    // Goes straight to the effects, past the converter. Bits 10 to 15 are dropped, so 0x00480C05
    // passes 72 and 5.
    case 20: dsp.WriteParameter(static_cast<int>(value >> 16), static_cast<int>(value & 0x3FF)); return true;
    case 25:
      dsp.SetReverbOn(on);
      dsp.SetChorusOn(on);
      dsp.SetVariationOn(on);
      return true;
    case 26: dsp.SetReverbOn(on); return true;
    case 27: dsp.SetChorusOn(on); return true;
    case 28: dsp.SetVariationOn(on); return true;
    default: return true;
  }
}

void SoundChip::ReadMeters(float& left, float& right) { m_output->ReadPeaks(left, right); }

int SoundChip::ActiveVoices() const { return m_pool->ActiveVoices(); }

ChipLoad SoundChip::ProcessingCost() const {
  ChipLoad load;
  load.control = m_pool->ControlLoad();
  load.fetch = m_pool->FetchLoad();
  load.mix = m_pool->MixLoad();
  // A subtotal of the three loads above, so adding it to them would count the voices twice.
  load.voiceSum = load.control + load.fetch + load.mix;
  load.effects = m_effects->StageLoad();
  load.reverb = m_effects->EngineLoad(0);
  load.chorus = m_effects->EngineLoad(1);
  load.variation = m_effects->EngineLoad(2);
  load.output = m_output->Load();
  return load;
}

void SoundChip::SetOutputSwitches(float targetGain, bool meterOn) {
  m_output->SetTargetGain(targetGain);
  m_output->SetMeter(meterOn);
}

}  // namespace synth
