#pragma once

namespace synth {

/// Where the parameters of a modulated delay land: the chorus and the variation's modulated
/// delays (group 0 numbers 2 to 9 and 20 to 22) share the conversions of indexes 0 to 3, 13
/// and 14 on their own slots and registers.
struct ModulatedDelayMap {
  int lfo;           ///< LFO-rate slot
  int depth[4];      ///< voice depth slots (0: none)
  int feedback[2];   ///< feedback slots of the two delay lines
  int base;          ///< register the left delays count from
  int stereoSlot;    ///< right-into-left mix slot, 0 with a stereo input
  int right;         ///< register the right delays count from
  int rightStereo;   ///< its value with a stereo input
  int left[4];       ///< left delay registers (offsets +1, +2, +65, +66)
  int rightRegs[4];  ///< right delay registers (the same offsets)
  int phase;         ///< phase difference slot of voice 2
};

extern const ModulatedDelayMap kChorusDelayMap;
extern const ModulatedDelayMap kVariationDelayMap;

}  // namespace synth
