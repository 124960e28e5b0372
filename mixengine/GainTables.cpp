/*
 * Computes four gain tables at load time and hands out references to them. Level and source volume
 * are interpolated in dB between breakpoints; balance joins a linear rise to a dB rise, and pan is
 * balance scaled down by 3 dB.
 */
#include "mixengine/GainTables.h"

#include <cmath>
#include <span>
#include <utility>

namespace mixengine {
namespace {

using Breakpoint = std::pair<int, double>;  // (index, dB)

float FromDb(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Fills table[first..] with gains whose dB values are linear between the breakpoints.
template <std::size_t N>
void FillLinearDb(std::array<float, N>& table, std::span<const Breakpoint> points) {
  // Neighbouring segments both write their shared breakpoint, with the same value. Indices below
  // the first breakpoint are left as they were. In the level table, index 114 gets 0 + 6 * 13 / 26
  // = 3 dB.
  for (std::size_t p = 0; p + 1 < points.size(); ++p) {
    const auto [i0, db0] = points[p];
    const auto [i1, db1] = points[p + 1];
    for (int i = i0; i <= i1; ++i)
      table[static_cast<std::size_t>(i)] = FromDb(db0 + (db1 - db0) * (i - i0) / (i1 - i0));
  }
}

std::array<float, 128> MakeLevelTable() {
  static constexpr Breakpoint kPoints[] = {{1, -72},  {6, -60},  {14, -40}, {24, -30},
                                           {35, -20}, {57, -10}, {101, 0},  {127, 6}};
  // Index 0 has no breakpoint and stays at true zero, while index 1 is -72 dB.
  std::array<float, 128> t{};
  FillLinearDb(t, kPoints);
  t[101] = 1.0f;  // exactly unity, so unity stages skip their multiplication
  return t;
}

std::array<float, 127> MakeBalanceTable() {
  std::array<float, 127> t{};
  for (int i = 0; i <= 63; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i / 63.0);
  // Index 63 is exactly 1 from the loop above, and 64 continues at about 0.05 dB.
  for (int i = 64; i <= 126; ++i) t[static_cast<std::size_t>(i)] = FromDb((i - 63) * 3.0 / 63.0);
  return t;
}

std::array<float, 127> MakePanTable() {
  // Builds its own copy instead of reading kBalance, so it does not depend on the order of the
  // constants below.
  std::array<float, 127> t = MakeBalanceTable();
  for (float& g : t) g *= kMinus3dB;
  t[63] = kMinus3dB;
  return t;
}

std::array<float, 128> MakeSourceVolumeTable() {
  static constexpr Breakpoint kPoints[] = {{10, -70}, {14, -60}, {23, -50}, {37, -40},
                                           {52, -30}, {73, -20}, {88, -15}, {101, -10},
                                           {116, -5}, {127, 0}};
  // These ten values fill 0 to 9; the breakpoints take over at 10.
  std::array<float, 128> t{0.0f,     0.000015f, 0.000030552f, 0.000042f, 0.000056f,
                           0.000074f, 0.0001f,   0.000133f,    0.000178f, 0.000237f};
  FillLinearDb(t, kPoints);
  return t;
}

const std::array<float, 128> kLevel = MakeLevelTable();
const std::array<float, 127> kBalance = MakeBalanceTable();
const std::array<float, 127> kPan = MakePanTable();
const std::array<float, 128> kSourceVolume = MakeSourceVolumeTable();

} // namespace

const std::array<float, 128>& LevelTable() { return kLevel; }
const std::array<float, 127>& BalanceTable() { return kBalance; }
const std::array<float, 127>& PanTable() { return kPan; }
const std::array<float, 128>& SourceVolumeTable() { return kSourceVolume; }

} // namespace mixengine
