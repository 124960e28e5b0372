#pragma once

#include <cstdint>

namespace synth {

/// One reflection of a pattern: its time in hundredths of a millisecond and its gain as an
/// index into the gain-pair table (its magnitude); a gain of 0 or below inverts the tap.
struct ReflectionTap {
  uint16_t time;
  int16_t gain;
};

/// Reflection patterns: 0 to 5 for variation numbers 1 and 2, 6 and 7 for number 3, 8 and 9
/// for number 4; 14 taps each, in the order of the tap registers.
extern const ReflectionTap kReflectionPatterns[10][14];
/// The tap registers and their gain slots, in pattern order (left and right alternating).
extern const uint8_t kReflectionTapRegs[14];
extern const uint8_t kReflectionGainSlots[14];
/// Room byte by room size (index 1, 0 to 127): the tap times scale by byte / 10.
extern const uint8_t kReflectionRoomBytes[128];
/// Gain-pair index shift + 128 by reflection level (index 10, 0 to 10).
extern const uint8_t kReflectionLevelBytes[11];
/// Feedback tap delays of the left and right output lines in tenths of a millisecond, by
/// diffusion (index 2, 0 to 10).
extern const uint16_t kReflectionFeedbackTenths[11][2];
/// All-pass gain codes of the diffusion and output all-passes by density (index 11, 0 to 3).
extern const uint16_t kReflectionDensityGains[4];
/// Frequency index of the damped line's low-pass by damping (index 12, 1 to 10; entry 0
/// unused).
extern const uint8_t kReflectionDampingFrequency[11];

/// The amplifier types' 13 bytes: input high-pass section (kind, frequency, gain), input
/// low-pass section (kind, frequency, gain), output first-order section (kind, frequency,
/// gain), second-order section (kind, frequency, gain, resonance).
extern const uint8_t kAmplifierDesigns[4][13];

}  // namespace synth
