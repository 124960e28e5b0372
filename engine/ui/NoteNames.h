#pragma once
// MIDI note numbers as the note fields show and read them: "C3 [60]" (note 60 is C3, or C4
// in the other octave style), "Off" for 128 where a field allows it.

#include <cstdint>
#include <string>

namespace engineui {

/// The octave numbering: note 60 is C3 or C4.
enum class OctaveStyle : std::uint8_t { C3 = 0, C4 = 1 };
/// The number that stands for "Off".
inline constexpr int kNoteOff = 128;

/// The text of note `note`: "name octave [note]", "Off" for 128 when allowed, else empty.
std::string NoteText(int note, OctaveStyle style, bool allowOff);
/// The note a text stands for, 0 to 127 (or 128 for "Off" when allowed): a name with an
/// octave ("C#4", "D#2 [51]") or a plain number; an empty text is 0.
int ParseNoteText(const std::string& text, OctaveStyle style, bool allowOff);
/// `note` moved by `delta`, kept within 0..127 (0..128 when "Off" is allowed).
int StepNote(int note, int delta, bool allowOff);

} // namespace engineui
