#pragma once
// The engine's gain tables (linear gains as 32-bit floats): level, balance, pan and extra
// source volume. Built once when the library loads; read-only afterwards. [any thread]
#include <array>

namespace mixengine {

/// -3 dB as a linear gain: the pan law's centre and the share of each side of a mono or
/// shared signal.
inline constexpr float kMinus3dB = 0.70794576f;

/// Index 0-127: 0 silence, 101 unity, 127 +6 dB. Gain index, fader and auxiliary send levels.
const std::array<float, 128>& LevelTable();
/// Index 0-126: i/63 up to unity at 63, then up to +3 dB at 126 in linear dB steps.
const std::array<float, 127>& BalanceTable();
/// The balance table times -3 dB: 0 at 0, -3 dB at 63, 0 dB at 126.
const std::array<float, 127>& PanTable();
/// Extra source volumes 0-126 (index 127 is there for completeness: 0 dB).
const std::array<float, 128>& SourceVolumeTable();

} // namespace mixengine
