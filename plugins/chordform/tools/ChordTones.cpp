#include "plugins/chordform/tools/ChordTones.h"

#include <algorithm>
#include <array>

namespace chordform::tools {

namespace {

// Index = chord type; the texts of the types are those of the chord-type table.
const std::array<std::vector<int>, 34> kTones = {{
    {0, 4, 7},              // ""
    {0, 4, 7, 9},           // "6"
    {0, 4, 7, 11},          // "M7"
    {0, 4, 7, 11, 18},      // "M7(#11)"
    {0, 4, 7, 14},          // "add9"
    {0, 4, 7, 11, 14},      // "M7(9)"
    {0, 4, 7, 9, 14},       // "6(9)"
    {0, 4, 8},              // "aug"
    {0, 3, 7},              // "m"
    {0, 3, 7, 9},           // "m6"
    {0, 3, 7, 10},          // "m7"
    {0, 3, 6, 10},          // "m7b5"
    {0, 3, 7, 14},          // "madd9"
    {0, 3, 7, 10, 14},      // "m7(9)"
    {0, 3, 7, 10, 17},      // "m7(11)"
    {0, 3, 7, 11},          // "mM7"
    {0, 3, 7, 11, 14},      // "mM7(9)"
    {0, 3, 6},              // "dim"
    {0, 3, 6, 9},           // "dim7"
    {0, 4, 7, 10},          // "7"
    {0, 5, 7, 10},          // "7sus4"
    {0, 4, 6, 10},          // "7b5"
    {0, 4, 7, 10, 14},      // "7(9)"
    {0, 4, 7, 10, 18},      // "7(#11)"
    {0, 4, 7, 10, 21},      // "7(13)"
    {0, 4, 7, 10, 13},      // "7(b9)"
    {0, 4, 7, 10, 20},      // "7(b13)"
    {0, 4, 7, 10, 15},      // "7(#9)"
    {0, 4, 8, 11},          // "M7aug"
    {0, 4, 8, 10},          // "7aug"
    {0, 12},                // "1+8"
    {0, 7},                 // "5"
    {0, 5, 7},              // "sus4"
    {0, 2, 7},              // "sus2"
}};

const std::vector<int> kNoTones;

} // namespace

const std::vector<int>& ChordTypeTones(std::int32_t type) {
  return type >= 0 && type < static_cast<std::int32_t>(kTones.size())
             ? kTones[static_cast<std::size_t>(type)]
             : kNoTones;
}

bool FifthMayBeLeftOut(std::int32_t type) {
  const std::vector<int>& tones = ChordTypeTones(type);
  return tones.size() >= 4 && std::find(tones.begin(), tones.end(), kPerfectFifth) != tones.end();
}

} // namespace chordform::tools
