/*
 * Judges a fingering form of six (note, finger) byte pairs against the chord it should play, and
 * returns the faults as text, an empty list meaning none. CheckForm turns the notes into frets and
 * stops early if a single string is already wrong. It then compares the sounding pitch classes
 * with the tones that SpellChordType reads from the chord type's text, and last checks that a hand
 * can hold the form. Take and Tension do the reading by cutting tokens off the front of the text.
 */
#include "plugins/chordform/tests/FormRules.h"

#include "shared/chords/ChordTexts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace chordform::testing {

namespace {

// MIDI note numbers of the open strings, string 1 first. Note 67 on string 1 is fret 67 - 64 = 3.
constexpr int kOpen[6] = {64, 59, 55, 50, 45, 40};  // e' b g d A E

bool Take(std::string_view& text, std::string_view token) {
  if (text.substr(0, token.size()) != token) return false;
  text.remove_prefix(token.size());
  return true;
}

// "(b9)", "(#11)", "(13)": the tension's semitones above the root.
std::optional<int> Tension(std::string_view& text) {
  // When no degree matches, the bracket and sign are already cut off, so the caller cannot try
  // another token and has to give up. "(#11)" gives 17 + 1 = 18.
  if (!Take(text, "(")) return std::nullopt;
  int shift = 0;
  if (Take(text, "b")) shift = -1;
  else if (Take(text, "#")) shift = 1;
  static const std::pair<std::string_view, int> degrees[] = {{"9)", 14}, {"11)", 17}, {"13)", 21}};
  for (const auto& [token, semitones] : degrees)
    if (Take(text, token)) return semitones + shift;
  return std::nullopt;
}

} // namespace

std::optional<std::vector<int>> SpellChordType(std::string_view text) {
  if (text == "1+8") return std::vector<int>{0, 12};
  if (text == "5") return std::vector<int>{0, 7};
  std::optional<int> third = 4;
  int fifth = 7;
  std::optional<int> seventh;
  std::optional<int> sixth;
  std::vector<int> tensions;
  while (!text.empty()) {
    // Longer tokens come before their own beginnings. If "dim" were tried before "dim7", the 7
    // left over would set the seventh to 10 instead of 9.
    if (Take(text, "mM7")) third = 3, seventh = 11;
    else if (Take(text, "M7")) seventh = 11;
    else if (Take(text, "m")) third = 3;
    else if (Take(text, "dim7")) third = 3, fifth = 6, seventh = 9;
    else if (Take(text, "dim")) third = 3, fifth = 6;
    else if (Take(text, "aug")) fifth = 8;
    else if (Take(text, "sus4")) third = 5;
    else if (Take(text, "sus2")) third = 2;
    else if (Take(text, "add9")) tensions.push_back(14);
    else if (Take(text, "b5")) fifth = 6;
    else if (Take(text, "6")) sixth = 9;
    else if (Take(text, "7")) seventh = 10;
    else if (const auto tension = Tension(text)) tensions.push_back(*tension);
    else return std::nullopt;
  }
  std::vector<int> tones = {0, *third, fifth};
  if (sixth) tones.push_back(*sixth);
  if (seventh) tones.push_back(*seventh);
  tones.insert(tones.end(), tensions.begin(), tensions.end());
  return tones;
}

std::vector<std::string> CheckForm(const std::uint8_t* form, int root, int type, bool high,
                                   const std::uint8_t* lowForm) {
  std::vector<std::string> faults;
  auto fault = [&](std::string text) { faults.push_back(std::move(text)); };

  int frets[6];
  int fingers[6];
  for (int s = 0; s < 6; ++s) {
    const int note = form[2 * s];
    fingers[s] = form[2 * s + 1];
    // A note above 127 marks a string that is not played. A note below the open string gives a
    // negative fret as well, which the next check reports: note 62 on string 1 is -2.
    frets[s] = note > 127 ? -1 : note - kOpen[s];
    if (note <= 127 && (frets[s] < 0 || frets[s] > 24))
      fault("string " + std::to_string(s + 1) + " cannot sound note " + std::to_string(note));
    if (frets[s] <= 0 && fingers[s] != 0)
      fault("string " + std::to_string(s + 1) + " is not fretted but has finger " +
            std::to_string(fingers[s]));
    if (frets[s] > 0 && (fingers[s] < 2 || fingers[s] > 5))
      fault("string " + std::to_string(s + 1) + " has finger " + std::to_string(fingers[s]));
    if (high && frets[s] == 0) fault("a high form has open string " + std::to_string(s + 1));
  }
  // The steps below take a negative fret for a silent string, so an impossible note must not get
  // past this point.
  if (!faults.empty()) return faults;

  const std::string typeText = chords::ChordTypeText(type);
  if (typeText == "N.C.") {
    for (int s = 0; s < 6; ++s)
      if (frets[s] >= 0) fault("N.C. sounds string " + std::to_string(s + 1));
    return faults;
  }
  const auto tones = SpellChordType(typeText);
  if (!tones) return {"cannot read the chord type \"" + typeText + "\""};

  // Tones by pitch class; the octave asks for a second root at least 12 above the lowest note.
  std::set<int> tonePitch;
  // Tones above the octave fold back: with root 7, tone 14 becomes 21 % 12 = 9, so a tension may
  // sound in any octave.
  for (int tone : *tones) tonePitch.insert((root + tone) % 12);
  int sounding = 0;
  int bass = 1000;
  std::set<int> heard;
  for (int s = 0; s < 6; ++s) {
    if (frets[s] < 0) continue;
    const int note = kOpen[s] + frets[s];
    ++sounding;
    bass = std::min(bass, note);
    heard.insert(note % 12);
    if (!tonePitch.count(note % 12))
      fault("string " + std::to_string(s + 1) + " sounds a note outside the chord");
  }
  if (sounding < 2) return {"fewer than two strings sound"};
  if (bass % 12 != root) fault("the lowest note is not the root");
  // Chords of four or more tones may leave out the perfect fifth. An altered fifth, 6 or 8, has to
  // sound, since it gives the chord its character.
  const bool fifthOptional =
      tones->size() >= 4 && std::find(tones->begin(), tones->end(), 7) != tones->end();
  for (int tone : *tones) {
    // Tone 12 has the pitch class of the root, so the set of heard classes cannot show whether it
    // sounds. The actual note heights are compared instead.
    if (tone == 12) {
      bool octave = false;
      for (int s = 0; s < 6; ++s)
        if (frets[s] >= 0 && kOpen[s] + frets[s] >= bass + 12 && (kOpen[s] + frets[s]) % 12 == root)
          octave = true;
      if (!octave) fault("the octave does not sound");
    } else if (!heard.count((root + tone) % 12) && !(tone == 7 && fifthOptional)) {
      fault("tone " + std::to_string(tone) + " does not sound");
    }
  }

  // Fingers: one fret each; only the index holds several strings, at the lowest fret and with
  // no open string under it; a higher finger never on a lower fret; four rows at most.
  std::map<int, std::vector<int>> stringsOf;
  int lowest = 100;
  int highest = -1;
  for (int s = 0; s < 6; ++s) {
    if (frets[s] <= 0) continue;
    stringsOf[fingers[s]].push_back(s);
    lowest = std::min(lowest, frets[s]);
    highest = std::max(highest, frets[s]);
  }
  // Frets 5 to 8 differ by 3 and fill exactly four rows; 5 to 9 would need a fifth.
  if (highest >= 0 && highest - lowest > 3) fault("the fretted span exceeds four rows");
  for (const auto& [finger, strings] : stringsOf) {
    for (int s : strings)
      if (frets[s] != frets[strings.front()]) fault("finger " + std::to_string(finger) + " holds two frets");
    if (strings.size() < 2) continue;
    if (finger != 2) fault("finger " + std::to_string(finger) + " holds several strings");
    if (frets[strings.front()] != lowest) fault("the index bar is not at the lowest fret");
    const auto [first, last] = std::minmax_element(strings.begin(), strings.end());
    // Strings between the ends of the bar may be muted or fretted higher, but the bar would stop
    // an open one.
    for (int s = *first + 1; s < *last; ++s)
      if (frets[s] == 0) fault("an open string lies under the index bar");
  }
  // Both orders of each pair are visited, so one comparison is enough. Two fingers on the same
  // fret pass.
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      if (frets[a] > 0 && frets[b] > 0 && fingers[a] < fingers[b] && frets[a] > frets[b])
        fault("finger " + std::to_string(fingers[b]) + " frets below finger " +
              std::to_string(fingers[a]));

  if (high && lowForm && std::memcmp(form, lowForm, 12) == 0) fault("the high form equals the low form");
  return faults;
}

} // namespace chordform::testing
