#pragma once
// The engine's road to the sound chip: register writes and reads and effect control. The
// device connects it to a SoundChip; tests put a recorder in between.

#include <cstdint>

#include "synth/chip/SoundChip.h"

namespace synth {

class ChipPort {
 public:
  virtual ~ChipPort() = default;
  virtual void Write(uint32_t address, uint32_t value) = 0;
  virtual uint32_t Read(uint32_t address) = 0;
  virtual void Effect(int kind, uint32_t value) = 0;
};

/// The port onto a real chip.
class SoundChipPort final : public ChipPort {
 public:
  explicit SoundChipPort(SoundChip& chip) : m_chip(chip) {}
  void Write(uint32_t address, uint32_t value) override { m_chip.WriteChipRegister(address, value); }
  uint32_t Read(uint32_t address) override { return m_chip.ReadChipRegister(address); }
  void Effect(int kind, uint32_t value) override { m_chip.EffectControl(kind, value); }

 private:
  SoundChip& m_chip;
};

}  // namespace synth
