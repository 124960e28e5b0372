/*
 * Looks up chord texts and capo frets in constant tables. Values outside a table get a fallback
 * text, or wrap round in the case of the capo, so callers need not check them first.
 */
#include "shared/chords/ChordTexts.h"

#include <algorithm>

namespace chords {

namespace {

// The eighth entry is the fallback for every value outside 0..6.
constexpr const char* kLetters[8] = {"C", "D", "E", "F", "G", "A", "B", "-"};

// The position is the chord type stored in songs, so entries must not be reordered.
constexpr const char* kChordTypes[36] = {
    "",        "6",       "M7",     "M7(#11)", "add9",    "M7(9)",  "6(9)",   "aug",
    "m",       "m6",      "m7",     "m7b5",    "madd9",   "m7(9)",  "m7(11)", "mM7",
    "mM7(9)",  "dim",     "dim7",   "7",       "7sus4",   "7b5",    "7(9)",   "7(#11)",
    "7(13)",   "7(b9)",   "7(b13)", "7(#9)",   "M7aug",   "7aug",   "1+8",    "5",
    "sus4",    "sus2",    "N.C.",   "----"};

// Index = sharps or flats + 7.
constexpr int kMajorCapo[15] = {2, 4, 1, 1, 1, 1, 3, 0, 0, 0, 0, 0, 2, 4, 1};
constexpr int kMinorCapo[15] = {4, 1, 1, 1, 3, 3, 0, 0, 0, 2, 2, 4, 4, 1, 1};

} // namespace

const char* LetterText(std::int32_t letter) {
  return letter >= 0 && letter < 7 ? kLetters[letter] : kLetters[7];
}

std::string AccidentalText(std::int32_t accidental) {
  const int count = std::min(7, accidental < 0 ? -accidental : accidental);
  return std::string(static_cast<std::size_t>(count), accidental < 0 ? 'b' : '#');
}

const char* ChordTypeText(std::int32_t type) {
  return type >= 0 && type < 36 ? kChordTypes[type] : "";
}

// Minor with -8 gives -1 + 15 = 14 and so fret 1. The 64-bit sum keeps + 7 from overflowing for
// large counts.
int DefaultCapo(std::int32_t sharpsOrFlats, bool minor) {
  // The table index (key + 7) reduced into 0..14 by a non-negative remainder; in-range keys
  // index themselves.
  const std::int64_t index = ((static_cast<std::int64_t>(sharpsOrFlats) + 7) % 15 + 15) % 15;
  return (minor ? kMinorCapo : kMajorCapo)[index];
}

} // namespace chords
