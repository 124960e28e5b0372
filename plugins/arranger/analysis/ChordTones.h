#pragma once
// The music-theory tests by which a chord (key tonic + degree, chord type code) is held against
// a set of pitch classes: the chord tones the rule library found in a slot, or the slot's
// melody notes. Pure functions.

#include <span>
#include <vector>

namespace arranger {

/// Root pitch class of a degree above a tonic.
int ChordRoot(int tonic, int degree);
/// The intervals of a chord type above its root, in formula order; empty for types without
/// chord tones (30, 31, 33, 34 and codes outside the table).
std::span<const int> ChordFormula(int type);
/// The chord's tones, in formula order.
std::vector<int> ChordTonesOf(int root, int type);
/// The seventh of the chord: major seventh for types below 7 and 15, 16, 28; else minor.
int ChordSeventh(int root, int type);
/// The ninth: flat for 7(b9), sharp for 7(#9), else major.
int ChordNinth(int root, int type);

/// True when every pitch class of `set` is a tone of the chord or its seventh.
bool IsChordToneSet(std::span<const int> set, int tonic, int degree, int type);
/// As IsChordToneSet, the ninth also allowed.
bool IsExtendedChordToneSet(std::span<const int> set, int tonic, int degree, int type);
/// True when the melody set holds no conflicting tension against the chord.
bool PassesTensionTest(std::span<const int> melody, int tonic, int degree, int type);

} // namespace arranger
