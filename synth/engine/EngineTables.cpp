/*
 * Supplies the constant data that the engine looks up while it runs. Build computes one Tables
 * object from formulas, and Get keeps it in a function-local static, so the first caller pays for
 * the floating-point work and later callers get a reference to the same object. The remaining
 * arrays are either literal lists or are expanded by Runs and CompatFade from short constant
 * descriptions. Nothing here is modified once it is built, so the tables hold no running state and
 * readers need no locking between them.
 */
#include "synth/engine/EngineTables.h"

#include <algorithm>
#include <cmath>

namespace synth::tables {

namespace {

// Fills `out[first..last]` by linear interpolation between two end values, rounded.
template <typename T, size_t N>
void Line(std::array<T, N>& out, int first, int last, double from, double to) {
  // Both ends are inclusive, so the caller must keep `last` below N. Adjoining segments may share
  // an index, and the later call then wins.
  for (int i = first; i <= last; ++i) {
    // A one-entry segment would divide by zero, so it takes the `from` value instead.
    const double f = last == first ? 0.0 : double(i - first) / (last - first);
    out[i] = static_cast<T>(std::lround(from + (to - from) * f));
  }
}

Tables Build() {
  // The braces zero everything first. cutoffCompat relies on this, because only its entries 0 to
  // 64 are filled below.
  Tables t{};
  for (int k = 0; k <= 1200; ++k) {
    // Both ends of the octave are stored: k = 0 gives 2048 and k = 1200 gives exactly half, 1024.
    t.pitchMantissa[k] = static_cast<uint16_t>(std::lround(2048.0 * std::pow(2.0, -k / 1200.0)));
  }
  for (int v = 0; v < 128; ++v) {
    // Level 0 has no logarithm, so it is kept out here and given a fixed code in the lines that
    // use l.
    const double l = v == 0 ? 0 : 16.0 * std::log2(127.0 / v);
    t.sendCode[v] = v == 0 ? 255 : static_cast<uint8_t>(std::lround(l));
    // Chosen: the given row 112, 96, 86, 80 sits 0.45 below rounding.
    t.velocityAtten[v] = v == 0 ? 127 : static_cast<uint8_t>(std::min(127.0, l + 0.45));
  }
  t.levelCurve[0] = 127;
  for (int b = 1; b <= 128; ++b) {
    // Rounds down, unlike sendCode: b = 3 gives 86.64 and stores 86. The largest result is 112 at
    // b = 1, so 127 appears only in the silent entry 0.
    t.levelCurve[b] = static_cast<uint8_t>(std::min(127.0, std::floor(16.0 * std::log2(128.0 / b))));
  }
  Line(t.cutoff, 0, 63, 1536, 3210);
  Line(t.cutoff, 64, 127, 3237, 4095);
  Line(t.keyPan, 0, 64, 24, 64);
  // Key 64 is written by both keyPan segments with the same value, 64, so the two slopes meet
  // without a jump.
  Line(t.keyPan, 64, 127, 64, 103);
  // Velocity curves, chosen: 0 linear, 1 gentle (square root), 2 steep (square), 3 flat
  // above a soft floor.
  for (int v = 0; v < 128; ++v) {
    t.velocityCurves[0][v] = static_cast<uint8_t>(v);
    // The square root lifts the middle and keeps the ends: 32 becomes 64, while 0 and 127 are
    // unchanged.
    t.velocityCurves[1][v] = static_cast<uint8_t>(std::lround(std::sqrt(v / 127.0) * 127));
    t.velocityCurves[2][v] = static_cast<uint8_t>(std::lround(v * v / 127.0));
    // Velocity 1 already gives 64 and velocity 127 gives 64 + 63 = 127. Zero is kept apart so that
    // it stays silent.
    t.velocityCurves[3][v] = static_cast<uint8_t>(v == 0 ? 0 : 64 + v / 2);
    t.filterVelocityCurves[0][v] = static_cast<uint8_t>(v);
    // Copies the entry computed a few lines above, so it must stay after it within the same pass.
    t.filterVelocityCurves[1][v] = t.velocityCurves[1][v];
  }
  // R, chosen: geometric between the given points (0: 1080, 23: 57; 24: 11520, 88: 768,
  // 127: 16, the upper part as whole step and fraction in one number).
  for (int i = 0; i <= 23; ++i) {
    // A geometric run multiplies by a constant ratio per step. The two ranges use different number
    // formats, so the leap from 57 at 23 to 11520 at 24 is intended and must not be smoothed.
    t.portamentoRate[i] = static_cast<uint16_t>(std::lround(1080.0 * std::pow(57.0 / 1080.0, i / 23.0)));
  }
  for (int i = 24; i <= 127; ++i) {
    const double v = i <= 88 ? 11520.0 * std::pow(768.0 / 11520.0, (i - 24) / 64.0)
                             : 768.0 * std::pow(16.0 / 768.0, (i - 88) / 39.0);
    t.portamentoRate[i] = static_cast<uint16_t>(std::lround(v));
  }
  // Native LFO pitch curve: 0, 6, 12, 18 ... rising by 6, then by 2 to 248 (chosen).
  for (int i = 0; i < 128; ++i) {
    // Integer division makes the upper part climb by two for every three steps: 32 and 33 both
    // give 192, 34 gives 193, and 248 is first reached at 116 and then held.
    t.lfoPitchCurve[i] = static_cast<uint8_t>(i <= 32 ? 6 * i : std::min(248, 192 + (i - 32) * 2 / 3));
  }
  for (int a = 0; a < 256; ++a) {
    // One step is 0.375 dB, so code 16 is 6 dB down and gives 257 of 512. The formula still yields
    // 2 at 125; the last two levels are set by hand so that the curve ends 2, 1, 0.
    t.gainCode[a] = a <= 125 ? static_cast<uint16_t>(std::lround(512.0 * std::pow(10.0, -0.375 * a / 20.0)))
                             : (a == 126 ? 1 : 0);
  }
  for (int v = 0; v < 128; ++v) {
    t.levelAtten[v] = v == 0 ? 255 : static_cast<uint8_t>(std::floor(103.9 * std::log10(127.0 / v)));
    t.sendAtten[v] = v == 0 ? 255 : static_cast<uint8_t>(std::lround(20.0 * std::log10(127.0 / v) / 0.375));
    // Positions 0 and 1 would take the logarithm of a zero sine, so they get 255, which the cap of
    // 254 keeps distinct from computed values. The centre, 64, is about 3 dB down and gives 8.
    t.panAtten[v] = v <= 1 ? 255
                           : static_cast<uint8_t>(std::min(254L, std::lround(-20.0 * std::log10(std::sin(M_PI / 2 * (v - 1) / 126.0)) / 0.375)));
  }
  t.panLaw[0] = 0;
  for (int k = 1; k <= 128; ++k) {
    // The quarter sine runs from 0 at k = 1 to 512 at k = 127, and k = 128 still rounds to 512.
    t.panLaw[k] = static_cast<uint16_t>(std::lround(512.0 * std::sin(M_PI / 2 * (k - 1) / 126.0)));
  }
  // These three entries replace the formula's 357, 458 and 509, so they must stay after the loop.
  t.panLaw[63] = 358;
  t.panLaw[90] = 459;
  t.panLaw[119] = 510;
  // Velocity of a legato note by the previous voice's release level, 1 to 9 (chosen: a
  // ninth of the level, rounded up).
  for (int i = 0; i < 128; ++i) t.legatoVelocity[i] = static_cast<uint8_t>(1 + i * 8 / 127);
  for (int k = 0; k <= 64; ++k) {
    t.cutoffCompat[k] = static_cast<uint8_t>(std::min(255L, k <= 18 ? 8L * k : std::lround(64.0 * (k - 12) / 3.0) / 8));
  }
  return t;
}

}  // namespace

const Tables& Get() {
  // C++ runs this initialisation once even if several threads arrive together, and a late thread
  // waits for it to finish.
  static const Tables tables = Build();
  return tables;
}

// A namespace-scope const is private to its source file by default. The extern declarations in the
// header give these arrays external linkage, so the include has to stay.
const uint8_t kLfoSpeed[64] = {0,  9,  16, 20, 24, 26, 28, 30, 32, 33, 34, 35, 36, 37, 38, 39,
                               40, 41, 41, 42, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 47,
                               48, 48, 49, 49, 49, 49, 49, 50, 50, 50, 50, 51, 51, 51, 51, 52,
                               52, 52, 52, 53, 53, 53, 53, 54, 54, 54, 54, 55, 55, 55, 55, 56};
const uint8_t kLfoWaveBit[8] = {0, 64, 64, 64, 0, 0, 20, 0};
const uint8_t kAttackBound[64] = {63, 41, 38, 36, 34, 33, 31, 29, 28, 27, 26, 25, 24, 23, 23, 22,
                                  22, 21, 21, 20, 20, 19, 18, 17, 17, 17, 16, 15, 15, 14, 14, 13,
                                  13, 13, 12, 12, 12, 11, 11, 10, 10, 9,  9,  9,  8,  8,  8,  7,
                                  7,  6,  6,  6,  5,  5,  4,  4,  3,  3,  3,  2,  2,  2,  1,  1};
// There are 111 entries, not 128, so an index must stop at 110. The bound levels off at 1 from
// index 86 and does not reach 0.
const uint8_t kReleaseBound[111] = {
    46, 46, 45, 44, 44, 43, 42, 41, 41, 41, 40, 39, 38, 37, 36, 35, 34, 34, 33, 33, 33, 32,
    32, 31, 31, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 25, 24, 24, 23, 23, 22, 22,
    21, 21, 20, 20, 20, 19, 18, 18, 17, 17, 17, 16, 16, 15, 14, 14, 14, 13, 13, 12, 12, 11,
    11, 10, 10, 9,  9,  9,  8,  8,  7,  7,  6,  6,  5,  5,  4,  4,  3,  3,  2,  2,  1,  1,
    1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
    1};
const uint16_t kLevelSpeed[64] = {
    1,    1,    1,    2,    2,    2,     3,     3,     4,     5,     6,     7,     8,
    10,   12,   14,   16,   20,   24,    28,    32,    40,    48,    56,    64,    79,
    95,   111,  127,  159,  191,  222,   254,   318,   381,   445,   508,   635,   762,
    889,  1016, 1524, 2032, 2541, 3049,  4064,  5081,  6084,  7114,  9136,  11172, 13190,
    15244, 15244, 23314, 23314, 31408, 31408, 31408, 31408, 64024, 64024, 64024, 64024};
// The steps rise up to 6192 at index 62, but index 63 holds 0, so the order does not hold to the
// end.
const uint16_t kEnvelopeStep[64] = {
    2,    4,    6,    8,    10,   12,   14,   16,   18,   20,   22,   24,   26,   28,   30,   32,
    34,   36,   38,   40,   42,   44,   46,   48,   50,   52,   54,   56,   60,   68,   76,   84,
    96,   108,  124,  140,  156,  176,  200,  224,  252,  284,  320,  364,  408,  460,  520,  588,
    664,  748,  844,  952,  1072, 1212, 1364, 1540, 1740, 1960, 2212, 2496, 2816, 4096, 6192, 0};
// Two separate halves: 0 to 63 fall from 63 to 18, then 64 restarts at 63 and the value is 127
// minus the index down to 0.
const uint8_t kFilterRateBound[128] = {
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
    63, 63, 63, 62, 61, 60, 59, 58, 57, 56, 54, 52, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
    40, 38, 37, 35, 34, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 63, 62,
    61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
    39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
    17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};

// Every entry is a multiple of 20, the amount DelayedKeyOns takes off a counter per tick; 6960
// lasts 348 ticks.
const uint16_t kKeyOnDelay[16] = {0,   20,  40,   80,   160,  240,  320,  480,
                                  640, 880, 1280, 1680, 2560, 3440, 5200, 6960};
const uint8_t kPanPosition[16] = {0, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 118, 127, 0};

namespace {
template <typename T>
struct Run {
  T value;
  // Last index, inclusive, that holds this value; the run starts right after the previous one
  // ends.
  uint8_t last;
};
// Expands runs into a full table. They must be listed by rising `last` and finish at 127: a run
// that ends too early leaves zeros behind it, and one beyond 127 would write outside the array. In
// kLRuns, {1, 56} after {0, 33} fills 34 to 56 with 1.
template <typename T, size_t N>
constexpr std::array<T, 128> Runs(const Run<T> (&runs)[N]) {
  std::array<T, 128> out{};
  int i = 0;
  for (const Run<T>& r : runs) {
    for (; i <= r.last; ++i) out[i] = r.value;
  }
  return out;
}
using R8 = Run<uint8_t>;
using S8 = Run<int8_t>;
constexpr R8 kLRuns[] = {{0, 33},   {1, 56},   {2, 70},   {3, 80},   {4, 88},   {5, 95},
                         {6, 100},  {7, 104},  {8, 108},  {9, 111},  {10, 113}, {11, 115},
                         {12, 117}, {13, 121}, {14, 125}, {15, 127}};
constexpr R8 kL2Runs[] = {{0, 67},   {1, 68},   {2, 76},   {4, 82},   {5, 89},
                          {6, 94},   {7, 100},  {8, 103},  {10, 107}, {11, 110},
                          {12, 113}, {13, 116}, {14, 126}, {15, 127}};
// Only the end positions have to rise, not the values: these climb to 16 at 60 to 67 and fall
// again on the other side.
constexpr R8 kBRuns[] = {{0, 0},   {2, 13},  {3, 19},  {4, 23},  {5, 26},  {6, 32},
                         {7, 37},  {8, 44},  {9, 50},  {12, 58}, {14, 59}, {16, 67},
                         {14, 68}, {12, 76}, {9, 82},  {8, 89},  {7, 94},  {6, 100},
                         {5, 103}, {4, 107}, {3, 113}, {2, 126}, {0, 127}};
constexpr R8 kGlideRuns[] = {{34, 0}, {42, 1}, {47, 2}, {50, 3}, {52, 4}, {55, 5}, {57, 6}, {58, 7}, {59, 8}, {60, 9}, {61, 10}, {63, 11}, {64, 12}, {65, 14}, {66, 16}, {67, 17}, {68, 19}, {69, 21}, {70, 22}, {71, 24}, {72, 26}, {73, 29}, {74, 33}, {75, 36}, {76, 39}, {77, 43}, {78, 46}, {79, 50}, {80, 53}, {81, 60}, {82, 67}, {83, 73}, {84, 80}, {85, 87}, {86, 94}, {87, 101}, {88, 107}, {89, 127}};
// Signed and mirrored around index 64, the single entry that holds 0.
constexpr S8 kFadeRuns[] = {{-63, 4},  {-57, 14}, {-48, 24}, {-44, 36}, {-31, 49}, {-24, 54},
                            {-15, 59}, {-12, 60}, {-9, 61},  {-7, 62},  {-5, 63},  {0, 64},
                            {5, 65},   {7, 66},   {9, 67},   {12, 68},  {15, 73},  {24, 78},
                            {31, 91},  {44, 103}, {48, 113}, {57, 123}, {63, 127}};
// Unlike the native fade table, the lower half is not mirrored: indices 0 to 64 stay 0. The 56
// listed values cover exactly 65 to 120, so the list length and both loop bounds must change
// together.
constexpr std::array<uint8_t, 128> CompatFade() {
  constexpr uint8_t rising[56] = {1,  1,  2,  2,  3,  3,  4,  5,  5,  6,  6,  7,  8,  8,
                                  9,  9,  10, 10, 11, 12, 12, 13, 14, 14, 15, 15, 16, 17,
                                  18, 18, 19, 19, 20, 20, 21, 22, 22, 23, 23, 24, 24, 25,
                                  26, 26, 27, 28, 28, 29, 30, 31, 32, 36, 38, 42, 44, 52};
  std::array<uint8_t, 128> out{};
  for (int i = 65; i <= 120; ++i) out[i] = rising[i - 65];
  for (int i = 121; i < 128; ++i) out[i] = 63;
  return out;
}
}  // namespace

// The initialisers are constant expressions, so these arrays are ready before any run-time
// initialisation and do not depend on Get having been called.
const std::array<uint8_t, 128> kGlideRate = Runs(kGlideRuns);
const std::array<uint8_t, 128> kPanNibble = Runs(kLRuns);
const std::array<uint8_t, 128> kPanNibble2 = Runs(kL2Runs);
const std::array<uint8_t, 128> kSendPanBoost = Runs(kBRuns);
const std::array<int8_t, 128> kFadeDepthNative = Runs(kFadeRuns);
const std::array<uint8_t, 128> kFadeDepthCompat = CompatFade();
const int8_t kKeyScaleCents[16] = {100, 50, 20, 10, 5, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
// The index counts attenuation upward: 0 to 5 cost nothing and 127 costs 112.
const uint8_t kMasterAttenuation[128] = {
    0,  0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  3,   3,  3,  3,  3,  4,
    4,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6,  7,  7,  7,  7,  8,   8,  8,  8,  9,  9,
    9,  10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 14, 14,  14, 15, 15, 16, 16,
    16, 17, 17, 17, 18, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23,  24, 24, 25, 25, 26,
    26, 27, 28, 28, 29, 30, 30, 31, 32, 32, 33, 34, 35, 36, 36, 37, 38,  39, 40, 41, 42, 44,
    45, 46, 48, 49, 50, 52, 54, 56, 58, 60, 64, 66, 70, 74, 80, 86, 96, 112};

}  // namespace synth::tables
