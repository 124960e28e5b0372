#pragma once

#include <array>

namespace synth {

/// Sample counts of the linear attack for rate indexes 0 to 127 (44100 Hz scale).
extern const std::array<float, 128> kAttackSamples;
/// Sample counts of the logarithmic stages and glides for rate indexes 0 to 127.
extern const std::array<float, 128> kDecaySamples;
/// Sample counts of the stages with the release flag for rate indexes 0 to 127.
extern const std::array<float, 128> kReleaseSamples;

}  // namespace synth
