#pragma once
// The tones of each chord type as its name spells it as a chord symbol, in semitones above the
// root: "7(#11)" is 1, 3, 5, b7, #11; "1+8" the root and its octave; "5" the root and fifth.

#include <cstdint>
#include <vector>

namespace chordform::tools {

/// Semitones of the perfect fifth and of the octave above the root.
inline constexpr int kPerfectFifth = 7;
inline constexpr int kOctave = 12;

/// The tones of `type` (0..33) in semitones above the root, the root (0) first. A tone of 12
/// asks for a second root an octave or more above the lowest; other tones count by pitch
/// class. Empty for type 34 ("N.C.") and any other value. [any thread]
const std::vector<int>& ChordTypeTones(std::int32_t type);

/// True when the perfect fifth of `type` may be left out of a form: the type has it and four
/// or more tones. [any thread]
bool FifthMayBeLeftOut(std::int32_t type);

} // namespace chordform::tools
