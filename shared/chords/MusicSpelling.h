#pragma once
// Key signatures and chord spelling: the keys that songs store, their transposition with a
// choice between the sharp and the flat side, chord records decoded from the chord event, and
// the transposition of chord roots and bass notes spelled for a key. No text formatting: the
// name tables for that are in ChordTexts.h.

#include <cstddef>
#include <cstdint>

namespace chords {

/// A key as the key-signature event stores it.
struct KeySignature {
  std::int32_t sharpsOrFlats = 0;  ///< -7 (seven flats) .. +7 (seven sharps)
  std::uint8_t minor = 0;          ///< 0 major, 1 minor
};

/// Letter values of `NoteName::letter`.
inline constexpr std::int32_t kLetterC = 0;
inline constexpr std::int32_t kLetterB = 6;
inline constexpr std::int32_t kNoLetter = 7;

/// A spelled note: a letter with an accidental.
struct NoteName {
  std::int32_t letter = kNoLetter;  ///< 0 C, 1 D, 2 E, 3 F, 4 G, 5 A, 6 B, 7 no note
  std::int32_t accidental = 0;      ///< -3..+3, flats negative, sharps positive
};

/// Chord types 0..34 name a chord; 35 is "none" (for the bass chord type and a new record).
inline constexpr std::int32_t kChordTypeCount = 35;
inline constexpr std::int32_t kNoChordType = 35;

/// A chord as the chord event stores it. A new record has no root, type 35, no bass.
struct ChordSymbol {
  NoteName root;
  std::int32_t type = kNoChordType;
  NoteName bass;
  std::int32_t bassType = kNoChordType;
};

/// Bytes of a key-signature event's data (after the meta type).
inline constexpr std::size_t kKeyEventBytes = 2;
/// Bytes of a chord event's data (root, type, bass note, bass type).
inline constexpr std::size_t kChordEventBytes = 4;

/// Reads the key from a key-signature event's two data bytes: the first a signed count, reduced
/// by remainder of 12 and folded into -7..7; minor when the second is not 0. Fewer than two
/// bytes leave `key` unchanged and return false. [any thread]
bool DecodeKeyEvent(KeySignature& key, const std::uint8_t* data, std::size_t size);

/// True when the two keys differ in sharps or flats or in mode. [any thread]
bool KeysDiffer(const KeySignature& a, const KeySignature& b);

/// The tonic's pitch class 0..11 (0 = C). [any thread]
int KeyPitchClass(const KeySignature& key);

/// Moves the key's tonic by `semitones` (any count) and looks the new key up on the sharp side
/// when the old key had no flats, else on the flat side; the mode stays. [any thread]
void TransposeKey(KeySignature& key, int semitones);

/// The key's tonic as a spelled note. [any thread]
NoteName KeyTonic(const KeySignature& key);

/// Reads a chord note byte: below 0x7F with a low nibble of 1..7, the letter is the nibble
/// minus 1 and the accidental bits 4..6 minus 3; any other byte leaves `note` unchanged.
/// [any thread]
void NoteFromChordByte(NoteName& note, std::uint8_t value);

/// Reads a chord from the chord event's four data bytes: types of 35 and more become 0, bass
/// types of 35 and more mean no bass chord. Fewer than four bytes leave `chord` unchanged and
/// return false. [any thread]
bool DecodeChordEvent(ChordSymbol& chord, const std::uint8_t* data, std::size_t size);

/// Moves a note by `semitones` in the key of `keySharps`: a natural note takes the key's
/// spelling, a flat or sharp note keeps its flat or sharp character. A note without letter
/// stays as it is. [any thread]
void TransposeNote(NoteName& note, int keySharps, int semitones);

/// Moves the chord's root, and its bass note when it has one. [any thread]
void TransposeChord(ChordSymbol& chord, int keySharps, int semitones);

} // namespace chords
