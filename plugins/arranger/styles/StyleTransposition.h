#pragma once
// The chord transposition of style notes: the class table gives each interval above the chord
// a pattern is written in a class, and the offset table the semitones that move a note of that
// class to a tone of the chord now sounding. Pure functions over constant tables.

#include "plugins/arranger/styles/StylePartTable.h"

#include <cstdint>

namespace arranger {

/// Class of `interval` (0 to 11) above the source root, for table 0 to 5 and source type 0 to 34.
int TranspositionClass(int table, int sourceType, int interval);
/// Semitones added for table 0 to 5, class 0 to 8, current chord type 0 to 34 and interval.
int TranspositionOffset(int table, int noteClass, int type, int interval);

/// The note `part` plays for pattern note `note` under the packed chord `chord`; false when
/// the part is silent for that chord.
bool TransposeStyleNote(const StylePartTable& part, std::uint32_t chord, int note, bool rootPlacement, int* out);

} // namespace arranger
