/*
 * Converts between note numbers and the text of the note fields, and steps a note within its
 * range. NoteText and ParseNoteText mirror each other: the octave offset taken off in one is added
 * back by the other, so a shown text reads back as the same note.
 */
#include "engine/ui/NoteNames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engineui {
namespace {

constexpr const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The number of the C in octave 0. Note 60 is 12 * 3 + 24 as C3 and 12 * 4 + 12 as C4.
int OctaveBase(OctaveStyle style) { return style == OctaveStyle::C3 ? 24 : 12; }

} // namespace

std::string NoteText(int note, OctaveStyle style, bool allowOff) {
  if (note >= kNoteOff || note < 0) return allowOff && note == kNoteOff ? "Off" : "";
  // Low notes get negative octaves: note 0 is "C-2 [0]" in the C3 style, and reading it gives 12 *
  // -2 + 24 = 0 again.
  const int octave = note / 12 - (style == OctaveStyle::C3 ? 2 : 1);
  return std::string(kNames[note % 12]) + std::to_string(octave) + " [" + std::to_string(note) + "]";
}

int ParseNoteText(const std::string& text, OctaveStyle style, bool allowOff) {
  if (text.empty()) return 0;
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (allowOff && upper == "OFF") return kNoteOff;
  int name = -1;
  std::size_t nameLength = 0;
  if (upper.size() >= 2) {
    // Sharps are tried first, since "C#4" would also match the plain "C" and lose its sharp.
    for (int i = 0; i < 12; ++i)
      if (kNames[i][1] == '#' && upper.compare(0, 2, kNames[i]) == 0) {
        name = i;
        nameLength = 2;
      }
  }
  if (name < 0) {
    for (int i = 0; i < 12; ++i)
      if (kNames[i][1] == '\0' && upper[0] == kNames[i][0]) {
        name = i;
        nameLength = 1;
      }
  }
  long value;
  if (name >= 0) {
    std::string rest = upper.substr(nameLength);
    rest = rest.substr(0, rest.find(' '));
    // "D#2 [51]" in the C3 style gives 3 + 12 * 2 + 24 = 51. A name without an octave counts as
    // octave 0, because atol yields 0 for an empty string.
    value = name + 12 * std::atol(rest.c_str()) + OctaveBase(style);
  } else {
    value = std::atol(upper.c_str());
  }
  return int(std::clamp(value, 0L, 127L));
}

int StepNote(int note, int delta, bool allowOff) {
  const int moved = std::max(note + delta, 0);
  // "Off" lies directly above the highest note, so one step up from 127 reaches it when allowed.
  return allowOff ? std::min(moved, kNoteOff) : std::min(moved, 127);
}

} // namespace engineui
