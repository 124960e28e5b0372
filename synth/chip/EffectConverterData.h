#pragma once

#include <cstdint>

namespace synth {

/// A parameter's accepted range; (0, 0) marks an index the type does not use.
struct ParameterRange {
  uint16_t minimum;
  uint16_t maximum;
};

/// Range sets of the effect types (indexes into kRangeSets and kRangeDefaults).
enum RangeSet : uint8_t {
  kSetNone, kSetReverb, kSetReverbRoom, kSetChorus, kSetChorusPhase, kSetModDelay,
  kSetModDelayPhase, kSetSmoothed, kSetAmpModFour, kSetAmpModTwo, kSetAmpModMode,
  kSetMultiTap14, kSetMultiTap15, kSetMultiTap16, kSetMultiTap17, kSetInputFilters,
  kSetPhaser1, kSetPhaser2, kSetReflections, kSetReflectionsStereo, kSetDistortion,
  kSetAmplifier, kSetFilterChain, kSetVariationReverb, kSetSweptFilter, kSetDelayNetwork,
  kSetReturns, kRangeSetCount
};

extern const ParameterRange kRangeSets[kRangeSetCount][16];
extern const uint16_t kRangeDefaults[kRangeSetCount][16];

/// The range set of a unit's type (for the variation `type` is the group and `number` the
/// number within it): its parameters' ranges and the defaults a change to the type loads.
RangeSet EffectRangeSet(int unit, int type, int number);

/// Slot and register lists in which each unit's image is laid out and pushed.
extern const uint8_t kReverbCodeSlots[45];
extern const uint8_t kReverbDelayRegs[27];
extern const uint8_t kChorusCodeSlots[28];
extern const uint8_t kChorusDelayRegs[10];
extern const uint8_t kVariationCodeSlots[79];
extern const uint8_t kVariationDelayRegs[27];
extern const uint8_t kReturnsCodeSlots[23];

/// Register images: codes in list order, then delays (44100 Hz scale).
extern const uint16_t kReverbImages[4][72];
extern const uint16_t kChorusImages[7][38];
extern const uint16_t kVariationGroup0Images[11][106];
extern const uint16_t kVariationGroup1Images[3][106];
extern const uint16_t kVariationGroup2Images[4][106];
extern const uint16_t kVariationGroup3Images[5][106];
extern const uint16_t kReturnsImage[23];
/// Image numbers by type.
extern const uint8_t kReverbImageOfType[19];
extern const uint8_t kChorusImageOfType[21];
extern const uint8_t kVariationImageOfNumber[4][23];

/// Conversion tables.
extern const uint16_t kLfoRateCodes[128];
extern const uint16_t kChorusDelayTenths[128];
extern const uint16_t kInitialDelayTenths[64];
extern const uint8_t kTimeIndex[70];
extern const uint16_t kGainPairs[204 * 2];
extern const uint16_t kPanCurve[129];
extern const uint16_t kBalanceCurve[129];
extern const uint16_t kFilterFrequencies[62];
extern const uint8_t kChorusLevelScale[21];
extern const uint8_t kVariationLevelScale[4][23];
extern const uint8_t kReverbLineIndex[19];
extern const uint8_t kReverbBalanceByte[19];
extern const uint8_t kDiffusionBytes[11];
extern const uint16_t kLineFactors[4];
extern const uint16_t kLineTimes[4][4][2];
extern const uint16_t kAllPassRows[8][4][2];
extern const uint8_t kTimeLineOffsets[2][4];

}  // namespace synth
