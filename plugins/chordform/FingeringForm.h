#pragma once
// Guitar fingerings: one fret and finger per string, string 1 (the highest, e') first. A form
// comes from one of the two built-in tables (LookUpForm) or from the song's own fingering event
// (DecodeSongForm); both give display finger codes, ready for the fret grid.

#include "shared/chords/MusicSpelling.h"

#include <array>
#include <cstdint>

namespace chordform {

inline constexpr int kStringCount = 6;
/// Fret value of a string that is not played.
inline constexpr std::int32_t kMutedFret = 255;
/// MIDI notes of the open strings, string 1 first.
inline constexpr std::array<std::int32_t, kStringCount> kOpenStringNotes = {64, 59, 55, 50, 45, 40};

/// Display finger codes: 1 thumb, 2..5 index to little finger, 6 a dot without a number, 7 the
/// right end of a barre (only inside a FretGrid).
inline constexpr std::int32_t kFingerDot = 6;
inline constexpr std::int32_t kBarreEnd = 7;
/// The label drawn for display codes 1..6 is the character at that position.
inline constexpr char kFingerLabels[] = "-T1234 ";

/// The fret and display finger code of one string.
struct StringFingering {
  std::int32_t fret = kMutedFret;  ///< 0 open, 1.. fretted, kMutedFret not played
  std::int32_t finger = 0;         ///< display finger code; 0 on open and muted strings
  friend bool operator==(const StringFingering&, const StringFingering&) = default;
};

/// A fingering of six strings; the cleared value mutes every string.
struct FingeringForm {
  std::array<StringFingering, kStringCount> strings{};
  friend bool operator==(const FingeringForm&, const FingeringForm&) = default;
};

/// The display code of a source finger code: 0 (a fretted string without a finger) becomes a
/// dot, 1..5 stay. [any thread]
constexpr std::int32_t DisplayFinger(std::int32_t source) { return source == 0 ? kFingerDot : source; }

/// The built-in form for the chord as shown, from the high-position table when `high`, else
/// from the open-position table; fretted strings get display finger codes. A chord without a
/// root letter (its root byte was invalid) or without a type 0..34 has no form: `out` is
/// cleared. [any thread]
void LookUpForm(bool high, const chords::ChordSymbol& shown, FingeringForm& out);

/// Bytes of the fingering part of a song's own form event: six (fret, finger) pairs.
inline constexpr std::size_t kSongFormPairBytes = 2 * kStringCount;

/// Decodes a song's own form (six (fret, source finger) pairs, string 1 first) as played with
/// the song's capo: a fret above 126, a finger above 5 or a fret below the capo mutes the
/// string; a fret at the capo is an open string. [any thread]
void DecodeSongForm(const std::uint8_t (&pairs)[kSongFormPairBytes], std::int32_t songCapo,
                    FingeringForm& out);

} // namespace chordform
