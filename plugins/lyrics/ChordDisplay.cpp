/*
 * Turns the song's keys and chord events into what the page shows. A chord event is matched with
 * the key in force at its time; key and chord then move by the same number of semitones, and the
 * result becomes text. The key is moved first, since its sharps or flats decide how the chord is
 * spelled.
 */
#include "plugins/lyrics/ChordDisplay.h"

#include "shared/chords/ChordTexts.h"

namespace lyrics {

namespace {

// A note's text; a C with flats is written "B" without accidentals, as the songs spell a
// C-flat chord.
std::string NoteText(const chords::NoteName& note) {
  if (note.letter == chords::kLetterC && note.accidental < 0) return "B";
  return std::string(chords::LetterText(note.letter)) + chords::AccidentalText(note.accidental);
}

} // namespace

// The record at 0 must remain, since KeyAt reads front() without a check.
void KeyList::Clear() {
  m_keys.clear();
  m_keys.push_back({0, chords::KeySignature{}});
}

chords::KeySignature KeyList::KeyAt(std::int64_t time) const {
  chords::KeySignature key = m_keys.front().key;
  // The whole list is scanned, so the last matching record in list order wins even if times are
  // not sorted.
  for (const KeyRecord& record : m_keys)
    if (record.time <= time) key = record.key;
  return key;
}

int ChordShift::Semitones() const {
  const int shift = guitarView && !highPosition ? transposition - capo : transposition;
  // Transposition 0 with capo 3 gives -3, not 9.
  return shift % 12;
}

bool TransposeChordForDisplay(const KeyList& keys, std::int64_t time, std::string_view data,
                              const ChordShift& shift, chords::ChordSymbol& chord) {
  if (data.size() < 4 + chords::kChordEventBytes) return false;
  const int semitones = shift.Semitones();
  chords::KeySignature key = keys.KeyAt(time);
  chords::TransposeKey(key, semitones);
  chords::ChordSymbol decoded;
  if (!chords::DecodeChordEvent(decoded, reinterpret_cast<const std::uint8_t*>(data.data()) + 4,
                                data.size() - 4))
    return false;
  chords::TransposeChord(decoded, key.sharpsOrFlats, semitones);
  chord = decoded;
  return true;
}

std::string FormatChordName(const chords::ChordSymbol& chord) {
  std::string bass;
  // A bass letter outside C to B means that the chord has no bass part.
  if (chord.bass.letter >= chords::kLetterC && chord.bass.letter <= chords::kLetterB) {
    bass = "/" + NoteText(chord.bass);
    if (chord.bassType >= 0 && chord.bassType <= 33) bass += chords::ChordTypeText(chord.bassType);
  }
  const std::string type = chords::ChordTypeText(chord.type);
  if (type == "N.C.") return type + bass;
  return NoteText(chord.root) + type + bass;
}

std::string KeyName(const chords::KeySignature& key) {
  const chords::NoteName tonic = chords::KeyTonic(key);
  return std::string(chords::LetterText(tonic.letter)) + chords::AccidentalText(tonic.accidental) +
         (key.minor ? "m" : "");
}

chords::KeySignature PlayingKey(const chords::KeySignature& key, int transposition, int capo,
                                bool highPosition) {
  chords::KeySignature playing = key;
  chords::TransposeKey(playing, highPosition ? transposition : (transposition - capo) % 12);
  return playing;
}

// C++ keeps the sign in a remainder: -1 gives -1, then 11, and the second remainder brings 12 and
// above back into range.
int Modulo12(int value) { return ((value % 12) + 12) % 12; }

} // namespace lyrics
