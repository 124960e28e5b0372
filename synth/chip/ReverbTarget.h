#pragma once

#include "synth/chip/EffectParamConverter.h"

namespace synth {

/// Where the reverb conversions of the effect parameter converter write: the reverb engine's
/// slots and registers, or those of the variation reverb (group 3 numbers 1 to 8).
struct ReverbTarget {
  int unit;                 ///< the effect unit whose parameters convert
  int lineWrite[4];         ///< damped lines: write registers
  int lineRead[4];          ///< read registers
  int lineTaps[4][2];       ///< the two output taps of each line
  int lineQ[4];             ///< the lines' input gains
  int lineP[4][2];          ///< their read and previous-tap gains
  int allPassRegs[4][2];    ///< all-pass sections: write, read
  int allPassSlots[4][4];   ///< in the order the density codes fill them
  int feedReg;              ///< the input's write register, base of the delays
  int earlyReg;             ///< the early-reflection tap (initial delay)
  int inReg;                ///< the feedback read (reverb delay)
  int highPass[3];          ///< input high-pass section
  int lowPass[3];           ///< input low-pass section
  int earlySlots[2];        ///< early-reflection gains, left and right
  int lateSlots[2][4];      ///< late gains, left and right
  int feedSlot;             ///< the feedback gain
  bool returnGains;         ///< density and diffusion also set the reverb return's split
};

/// The reverb engine's target.
extern const ReverbTarget kReverbEngineTarget;
/// The variation reverb's target.
extern const ReverbTarget kVariationReverbTarget;

}  // namespace synth
