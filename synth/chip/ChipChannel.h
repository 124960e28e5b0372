#pragma once

#include <array>
#include <cstdint>

namespace synth {

/// Numbers of the channel registers, in the order the channel record keeps them.
inline constexpr std::array<uint16_t, 20> kChannelRegisters = {
    320,  1024, 1088, 1089, 1152, 1153, 1216, 1217, 1280, 1281,
    1344, 1345, 1408, 1409, 1472, 1473, 1536, 1600, 1664, 1728};

/// Index of register `reg` in a channel record, or -1 when the channel has no such register.
constexpr int ChannelRegisterIndex(uint32_t reg) {
  for (int i = 0; i < static_cast<int>(kChannelRegisters.size()); ++i) {
    if (kChannelRegisters[i] == reg) return i;
  }
  return -1;
}

/// One chip channel: its number and the last word written to each of its registers.
struct ChipChannel {
  /// The word last written to register `reg` (one of kChannelRegisters). [audio thread]
  uint32_t Reg(uint32_t reg) const { return words[ChannelRegisterIndex(reg)]; }

  int number = 0;
  std::array<uint32_t, 20> words{};
  int voice = 0;  ///< index of the channel's current render voice
};

}  // namespace synth
