#include "plugins/chordform/ChordNames.h"

#include "shared/chords/ChordTexts.h"

namespace chordform {

namespace {

constexpr std::int32_t kNoChordTypeText = 34;  // "N.C."

// A C with flats is the B below it, one flat fewer ("Cb" is B, "Cbb" is Bb).
chords::NoteName AsWritten(chords::NoteName note) {
  if (note.letter == chords::kLetterC && note.accidental < 0)
    return {chords::kLetterB, note.accidental + 1};
  return note;
}

std::string NoteText(const chords::NoteName& note) {
  if (note.letter < chords::kLetterC || note.letter > chords::kLetterB) return {};
  return chords::LetterText(note.letter) + chords::AccidentalText(note.accidental);
}

// The chord types 0..34 have names; 35 (no type) has none.
const char* TypeText(std::int32_t type) {
  return type >= 0 && type < chords::kChordTypeCount ? chords::ChordTypeText(type) : "";
}

} // namespace

std::string ChordName(const chords::ChordSymbol& chord) {
  std::string bass;
  if (chord.bass.letter < chords::kNoLetter) {
    bass = "/" + NoteText(AsWritten(chord.bass));
    if (chord.bassType < kNoChordTypeText) bass += TypeText(chord.bassType);
  }
  if (chord.type == kNoChordTypeText) return TypeText(chord.type) + bass;
  return NoteText(AsWritten(chord.root)) + TypeText(chord.type) + bass;
}

std::string KeyName(const chords::KeySignature& key) {
  return NoteText(chords::KeyTonic(key)) + (key.minor ? "m" : "");
}

int SuggestedCapo(const chords::KeySignature& key) {
  return chords::DefaultCapo(key.sharpsOrFlats, key.minor != 0);
}

} // namespace chordform
