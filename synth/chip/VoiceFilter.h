#pragma once
// The render voice's low-pass: how the filter register becomes a target cutoff code and a
// damping, the coefficient a cutoff code gives, and the gain those give at a frequency (the
// voice data converter matches a soundfont's filter with it).

#include <cstdint>

namespace synth {

/// The filter register (1024) as a voice applies it.
struct VoiceFilterSetting {
  int32_t cutoffCode = 0;  ///< 24-bit target cutoff code; 0 for a cutoff of 0
  float damping = 2.0f;
};

/// Decodes register 1024 (bits 0-10 cutoff, bits 11-15 resonance); `cutoffOffset` is the
/// chip's 256 log2(44100 / rate). Below resonance 4 the cutoff stops at 1984. [any thread]
VoiceFilterSetting DecodeFilter(uint32_t reg1024, int32_t cutoffOffset);

/// The block's filter coefficient from a 24-bit cutoff code (negative counts as 0). [any]
float CutoffToCoefficient(int32_t code);

/// The magnitude of the voice's state-variable low-pass (coefficient `f`, `damping`) at `hz`
/// when the chip runs at `rate`. At f = 1 and damping 1 it passes every frequency unchanged.
/// [any thread]
double FilterGain(double f, double damping, double hz, double rate);

}  // namespace synth
