/*
 * Tests pitch class sets against a chord given by tonic, degree and type code. The code indexes a
 * table of intervals, from which the chord's tones are built above its root. Two of the tests ask
 * whether each pitch class belongs to the chord, its seventh and optionally its ninth; the third
 * looks for clashing intervals between melody and chord. Nothing is stored between calls.
 */
#include "plugins/arranger/analysis/ChordTones.h"

#include <algorithm>
#include <array>

namespace arranger {

namespace {

// Takes off one octave only, so sums must stay below 24: 9 + 7 = 16 gives 4.
constexpr int Wrap(int pc) { return pc >= 12 ? pc - 12 : pc; }

// The count is needed because unused slots hold 0, which is also the root's interval.
struct Formula {
  std::array<int, 5> intervals;
  int count;
};

// The row order is the type code, and the functions below test codes by number, so rows must not
// be moved or inserted between others.
constexpr Formula kFormulas[] = {
    {{0, 4, 7}, 3},        {{0, 4, 7, 9}, 4},     {{0, 4, 7, 11}, 4},    {{0, 4, 7, 11, 6}, 5},
    {{0, 4, 7, 2}, 4},     {{0, 4, 7, 11, 2}, 5}, {{0, 4, 7, 9, 2}, 5},  {{0, 4, 8}, 3},
    {{0, 3, 7}, 3},        {{0, 3, 7, 9}, 4},     {{0, 3, 7, 10}, 4},    {{0, 3, 6, 10}, 4},
    {{0, 3, 7, 2}, 4},     {{0, 3, 7, 10, 2}, 5}, {{0, 3, 7, 10, 5}, 5}, {{0, 3, 7, 11}, 4},
    {{0, 3, 7, 11, 2}, 5}, {{0, 3, 6}, 3},        {{0, 3, 6, 9}, 4},     {{0, 4, 7, 10}, 4},
    {{0, 5, 7, 10}, 4},    {{0, 4, 6, 10}, 4},    {{0, 4, 7, 10, 2}, 5}, {{0, 4, 7, 10, 6}, 5},
    {{0, 4, 7, 10, 9}, 5}, {{0, 4, 7, 10, 1}, 5}, {{0, 4, 7, 10, 8}, 5}, {{0, 4, 7, 10, 3}, 5},
    {{0, 4, 8, 11}, 4},    {{0, 4, 8, 10}, 4},    {{}, 0},               {{}, 0},
    {{0, 5, 7}, 3},
};

bool Contains(std::span<const int> set, int pc) { return std::find(set.begin(), set.end(), pc) != set.end(); }

bool AllAllowed(std::span<const int> set, int root, int type, bool ninth) {
  const std::vector<int> tones = ChordTonesOf(root, type);
  const int seventh = ChordSeventh(root, type);
  const int ninthTone = ChordNinth(root, type);
  // On root 0 and type 0, the set {0, 4, 11} passes through the seventh, while {0, 4, 2} passes
  // only with the ninth allowed. An empty set passes.
  for (int pc : set) {
    if (Contains(tones, pc) || pc == seventh || (ninth && pc == ninthTone)) continue;
    return false;
  }
  return true;
}

} // namespace

int ChordRoot(int tonic, int degree) { return Wrap(tonic + degree); }

std::span<const int> ChordFormula(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kFormulas))) return {};
  const Formula& f = kFormulas[type];
  return {f.intervals.data(), static_cast<std::size_t>(f.count)};
}

std::vector<int> ChordTonesOf(int root, int type) {
  std::vector<int> tones;
  for (int interval : ChordFormula(type)) tones.push_back(Wrap(root + interval));
  return tones;
}

int ChordSeventh(int root, int type) {
  const bool major = type < 7 || type == 15 || type == 16 || type == 28;
  return Wrap(root + (major ? 11 : 10));
}

int ChordNinth(int root, int type) { return Wrap(root + (type == 25 ? 1 : type == 27 ? 3 : 2)); }

bool IsChordToneSet(std::span<const int> set, int tonic, int degree, int type) {
  return AllAllowed(set, ChordRoot(tonic, degree), type, false);
}

bool IsExtendedChordToneSet(std::span<const int> set, int tonic, int degree, int type) {
  return AllAllowed(set, ChordRoot(tonic, degree), type, true);
}

bool PassesTensionTest(std::span<const int> melody, int tonic, int degree, int type) {
  const int root = ChordRoot(tonic, degree);
  std::array<bool, 12> present{};
  // Of the chord's own intervals only these six are entered; its thirds and sevenths are not, so
  // the checks on 3, 4, 10 and 11 below concern melody notes foreign to the chord.
  for (int interval : ChordFormula(type))
    if (interval == 1 || interval == 2 || interval == 5 || interval == 6 || interval == 8 || interval == 9)
      present[static_cast<std::size_t>(interval)] = true;
  const std::vector<int> tones = ChordTonesOf(root, type);
  for (int pc : melody) {
    // Rests carry pitch class 13 and drop out here, which also keeps the array index in range.
    if (pc < 0 || pc > 11 || Contains(tones, pc)) continue;
    // Adding 12 keeps the remainder from going negative: pitch class 5 over root 7 gives interval
    // 10.
    present[static_cast<std::size_t>((pc - root + 12) % 12)] = true;
  }
  const auto any = [&](std::initializer_list<int> xs) {
    return std::any_of(xs.begin(), xs.end(), [&](int x) { return present[static_cast<std::size_t>(x)]; });
  };
  if (present[2] && any({1, 8, 6})) return false;
  if (present[1] && any({2, 6})) return false;
  if (present[9] && any({8, 6})) return false;
  if (present[8] && any({2, 9, 6})) return false;
  // Types 20 and 32 contain the fourth themselves, so this applies to them whatever the melody
  // holds. Together with the check on 4 below, it leaves 10 as the only interval outside their
  // formula's 0, 5 and 7 that passes.
  if (present[5] && (type == 20 || type == 32) && any({6, 2, 1, 9, 8, 3, 11})) return false;
  if (present[10] && present[6]) return false;
  if (present[11] && present[6]) return false;
  if (present[3] && any({5, 6})) return false;
  if (present[4] && any({5, 6})) return false;
  return true;
}

} // namespace arranger
