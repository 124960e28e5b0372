/*
 * Decodes key and chord events and transposes keys and notes by way of pitch classes 0..11. A move
 * turns the spelled note or key into a pitch class, shifts it, and looks the result up in a table
 * that decides the spelling. Which table is used depends on the old key's side or on the note's
 * own accidental, so equal pitches can come out under different names.
 */
#include "shared/chords/MusicSpelling.h"

#include <array>

namespace chords {

namespace {

// Semitones above C for the letters C to B, indexed by NoteName::letter.
constexpr std::array<int, 7> kNaturalPitch = {0, 2, 4, 5, 7, 9, 11};

// Key (sharps or flats) for a tonic pitch class, by mode and side.
constexpr int kKeyByTonic[2][2][12] = {
    {{0, 7, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5},      // major, sharp side
     {0, -5, 2, -3, 4, -1, -6, 1, -4, 3, -2, -7}},  // major, flat side
    {{-3, 4, -1, 6, 1, -4, 3, -2, 5, 0, 7, 2},      // minor, sharp side
     {-3, 4, -1, -6, 1, -4, 3, -2, -7, 0, -5, 2}},  // minor, flat side
};

constexpr NoteName N(int letter, int accidental) { return NoteName{letter, accidental}; }
constexpr int C = 0, D = 1, E = 2, F = 3, G = 4, A = 5, B = 6;

// Spelling of the twelve pitch classes by key; rows for -7..-3, -2, -1, 0, +1, +2, +3, +4,
// +5..+7.
constexpr NoteName kSpellingByKey[9][12] = {
    {N(C, 0), N(D, -1), N(D, 0), N(E, -1), N(E, 0), N(F, 0), N(G, -1), N(G, 0), N(A, -1), N(A, 0), N(B, -1), N(C, -1)},
    {N(C, 0), N(D, -1), N(D, 0), N(E, -1), N(E, 0), N(F, 0), N(G, -1), N(G, 0), N(A, -1), N(A, 0), N(B, -1), N(B, 0)},
    {N(C, 0), N(D, -1), N(D, 0), N(E, -1), N(E, 0), N(F, 0), N(F, 1), N(G, 0), N(A, -1), N(A, 0), N(B, -1), N(B, 0)},
    {N(C, 0), N(C, 1), N(D, 0), N(E, -1), N(E, 0), N(F, 0), N(F, 1), N(G, 0), N(A, -1), N(A, 0), N(B, -1), N(B, 0)},
    {N(C, 0), N(C, 1), N(D, 0), N(E, -1), N(E, 0), N(F, 0), N(F, 1), N(G, 0), N(G, 1), N(A, 0), N(B, -1), N(B, 0)},
    {N(C, 0), N(C, 1), N(D, 0), N(D, 1), N(E, 0), N(F, 0), N(F, 1), N(G, 0), N(G, 1), N(A, 0), N(B, -1), N(B, 0)},
    {N(C, 0), N(C, 1), N(D, 0), N(D, 1), N(E, 0), N(F, 0), N(F, 1), N(G, 0), N(G, 1), N(A, 0), N(A, 1), N(B, 0)},
    {N(C, 0), N(C, 1), N(D, 0), N(D, 1), N(E, 0), N(E, 1), N(F, 1), N(G, 0), N(G, 1), N(A, 0), N(A, 1), N(B, 0)},
    {N(B, 1), N(C, 1), N(D, 0), N(D, 1), N(E, 0), N(E, 1), N(F, 1), N(G, 0), N(G, 1), N(A, 0), N(A, 1), N(B, 0)},
};

// Index = the pitch one semitone above the note.
constexpr NoteName kFlatSpelling[12] = {N(C, -1), N(C, 0), N(D, -1), N(D, 0), N(E, -1), N(E, 0),
                                        N(F, 0),  N(G, -1), N(G, 0), N(A, -1), N(A, 0), N(B, -1)};
// Index = the pitch one semitone below the note.
constexpr NoteName kSharpSpelling[12] = {N(C, 1), N(D, 0), N(D, 1), N(E, 0), N(E, 1), N(F, 1),
                                         N(G, 0), N(G, 1), N(A, 0), N(A, 1), N(B, 0), N(C, 0)};

// Tonics by key -7..+7.
constexpr NoteName kMajorTonic[15] = {N(C, -1), N(G, -1), N(D, -1), N(A, -1), N(E, -1),
                                      N(B, -1), N(F, 0),  N(C, 0),  N(G, 0),  N(D, 0),
                                      N(A, 0),  N(E, 0),  N(B, 0),  N(F, 1),  N(C, 1)};
// Each step to the right is a fifth up, as in the major table; the entry for 0 is A.
constexpr NoteName kMinorTonic[15] = {N(A, -1), N(E, -1), N(B, -1), N(F, 0), N(C, 0),
                                      N(G, 0),  N(D, 0),  N(A, 0),  N(E, 0), N(B, 0),
                                      N(F, 1),  N(C, 1),  N(G, 1),  N(D, 1), N(A, 1)};

// C++ remainders can be negative: -1 % 12 is -1, and the second step makes it 11.
int PositiveMod12(int value) { return (value % 12 + 12) % 12; }

int ClampKey(int sharps) { return sharps < -7 ? -7 : sharps > 7 ? 7 : sharps; }

// Keys from -7 to -3 share the first row and those from +5 to +7 the last; key +4 takes row 7.
const NoteName* SpellingRow(int keySharps) {
  const int key = ClampKey(keySharps);
  if (key <= -3) return kSpellingByKey[0];
  if (key >= 5) return kSpellingByKey[8];
  return kSpellingByKey[key + 3];  // rows 1..7 hold the keys -2..+4
}

} // namespace

bool DecodeKeyEvent(KeySignature& key, const std::uint8_t* data, std::size_t size) {
  if (!data || size < kKeyEventBytes) return false;
  int sharps = static_cast<std::int8_t>(data[0]) % 12;  // remainder takes the dividend's sign
  // Twelve fifths return to the same pitch class, so folding keeps the tonic's pitch: 9 becomes
  // -3, and byte 0xF7, read as -9, becomes 3.
  if (sharps < -7) sharps += 12;
  if (sharps > 7) sharps -= 12;
  key.sharpsOrFlats = sharps;
  key.minor = data[1] != 0 ? 1 : 0;
  return true;
}

bool KeysDiffer(const KeySignature& a, const KeySignature& b) {
  return a.sharpsOrFlats != b.sharpsOrFlats || a.minor != b.minor;
}

// Each sharp moves the tonic up a fifth, 7 semitones, and a minor tonic lies 9 above C when there
// are none. Three flats minor: -21 + 81 = 60, which is 0, C.
int KeyPitchClass(const KeySignature& key) {
  // 84 and 81 keep the sum positive for every key down to -7; the int range covers any
  // stored count.
  return PositiveMod12(7 * key.sharpsOrFlats + (key.minor ? 81 : 84));
}

void TransposeKey(KeySignature& key, int semitones) {
  // F major (-1) up 1: pitch 5 becomes 6, and the flat side gives -6, G-flat.
  const int tonic = PositiveMod12(KeyPitchClass(key) + semitones % 12);
  // The two sides differ at just three tonics per mode, 1, 6 and 11 in major and 3, 8 and 10 in
  // minor. C major up 3 thus gives -3 although it uses the sharp side.
  const int side = key.sharpsOrFlats >= 0 ? 0 : 1;
  key.sharpsOrFlats = kKeyByTonic[key.minor ? 1 : 0][side][tonic];
}

NoteName KeyTonic(const KeySignature& key) {
  const int index = ClampKey(key.sharpsOrFlats) + 7;
  return key.minor ? kMinorTonic[index] : kMajorTonic[index];
}

void NoteFromChordByte(NoteName& note, std::uint8_t value) {
  const int low = value & 0x0F;
  // Also rejects bytes with the top bit set. Of the rest, 0x27 has nibble 7 and upper bits 2,
  // which reads as B flat.
  if (value >= 0x7F || low < 1 || low > 7) return;
  note.letter = low - 1;
  note.accidental = ((value >> 4) & 0x07) - 3;
}

bool DecodeChordEvent(ChordSymbol& chord, const std::uint8_t* data, std::size_t size) {
  if (!data || size < kChordEventBytes) return false;
  NoteFromChordByte(chord.root, data[0]);
  chord.type = data[1] < kChordTypeCount ? data[1] : 0;
  // A byte that is no note keeps what the chord held, so pass a fresh ChordSymbol if a missing
  // bass must read as none.
  NoteFromChordByte(chord.bass, data[2]);
  chord.bassType = data[3] < kChordTypeCount ? data[3] : kNoChordType;
  return true;
}

void TransposeNote(NoteName& note, int keySharps, int semitones) {
  // Guards the table index below as well as skipping the empty note.
  if (note.letter < kLetterC || note.letter > kLetterB) return;
  const int natural = kNaturalPitch[static_cast<std::size_t>(note.letter)];
  const int shift = semitones % 12;
  if (note.accidental == 0) {
    // E up 1 is pitch 5: E sharp in the row for 4 sharps, F in the row for 3.
    note = SpellingRow(keySharps)[PositiveMod12(natural + shift)];
  } else if (note.accidental < 0) {
    // The table is indexed one above the sounding pitch, hence + 1. B flat up 2: 11 + 2 + 0 = 13,
    // which is 1, C.
    note = kFlatSpelling[PositiveMod12(natural + shift + (note.accidental + 1))];
  } else {
    // The mirror case, indexed one below the pitch. F sharp up 11: 5 + 11 + 0 = 16, which is 4, E
    // sharp.
    note = kSharpSpelling[PositiveMod12(natural + shift + (note.accidental - 1))];
  }
}

// The chord types stay, since a move changes the pitch and not the kind of chord.
void TransposeChord(ChordSymbol& chord, int keySharps, int semitones) {
  TransposeNote(chord.root, keySharps, semitones);
  if (chord.bass.letter < kNoLetter) TransposeNote(chord.bass, keySharps, semitones);
}

} // namespace chords
