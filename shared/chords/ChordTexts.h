#pragma once
// The texts of chord and key names and the default capo by key, shared by the lyrics and the
// chord-form plug-ins.

#include <cstdint>
#include <string>

namespace chords {

/// "C".."B" for letters 0..6, "-" for 7 (no note) and any other value. [any thread]
const char* LetterText(std::int32_t letter);

/// A run of "#" for a positive count or "b" for a negative one, at most 7; empty for 0.
/// [any thread]
std::string AccidentalText(std::int32_t accidental);

/// The text appended to the root for chord types 0..35 ("" for 0, "----" for 35); types outside
/// 0..35 give "". [any thread]
const char* ChordTypeText(std::int32_t type);

/// The fret of the default capo for a key of `sharpsOrFlats` (flats negative); a count outside
/// -7..7 wraps round the table's 15 keys. [any thread]
int DefaultCapo(std::int32_t sharpsOrFlats, bool minor);

} // namespace chords
