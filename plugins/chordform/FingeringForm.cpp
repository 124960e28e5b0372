/*
 * Turns table bytes or a song's own pairs into the same per-string fret and display finger. Table
 * bytes hold sounding notes, so the open string's note is subtracted; song pairs hold frets
 * counted from the nut, so the song's capo is subtracted.
 */
#include "plugins/chordform/FingeringForm.h"

#include "plugins/chordform/FormTables.h"

namespace chordform {

namespace {

constexpr std::array<int, 7> kNaturalPitch = {0, 2, 4, 5, 7, 9, 11};

} // namespace

void LookUpForm(bool high, const chords::ChordSymbol& shown, FingeringForm& out) {
  out = FingeringForm{};
  // An invalid root byte leaves no letter, and so no pitch class to look up.
  if (shown.root.letter < chords::kLetterC || shown.root.letter > chords::kLetterB) return;
  if (shown.type < 0 || shown.type >= kFormTypeCount) return;
  const int natural = kNaturalPitch[static_cast<std::size_t>(shown.root.letter)];
  // The second modulo keeps flats in 0..11, since % keeps the sign: C with one flat gives -1, then
  // 11.
  const int pitchClass = ((natural + shown.root.accidental) % 12 + 12) % 12;
  const std::uint8_t* form = (high ? kHighForms : kLowForms)[FormIndex(pitchClass, shown.type)];
  for (int i = 0; i < kStringCount; ++i) {
    const std::int32_t note = form[2 * i];
    if (note > 127) continue;
    const std::int32_t fret = note - kOpenStringNotes[static_cast<std::size_t>(i)];
    out.strings[static_cast<std::size_t>(i)] = {fret, fret == 0 ? 0 : DisplayFinger(form[2 * i + 1])};
  }
}

void DecodeSongForm(const std::uint8_t (&pairs)[kSongFormPairBytes], std::int32_t songCapo,
                    FingeringForm& out) {
  for (int i = 0; i < kStringCount; ++i) {
    const std::int32_t fret = pairs[2 * i];
    const std::int32_t finger = pairs[2 * i + 1];
    const std::int32_t played = fret - songCapo;
    StringFingering& string = out.strings[static_cast<std::size_t>(i)];
    // With capo 2, fret 5 becomes 3, fret 2 open and fret 1 muted. The raw fret is tested first,
    // since 255 under capo 255 would otherwise pass as open.
    if (fret > 126 || finger > 5 || played < 0) string = {};
    else if (played == 0) string = {0, 0};
    else string = {played, DisplayFinger(finger)};
  }
}

} // namespace chordform
