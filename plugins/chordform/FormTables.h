#pragma once
// The two built-in tables of guitar fingerings, written by the form generator
// (tools/FormGenerator) into FormTables.cpp. Each holds one form per root pitch class and chord
// type, at index root x 35 + type. A form is 12 bytes, for strings 1..6 a pair (note, finger):
// the MIDI note sounded on that string, or 255 for a string not played, and the source finger
// code (2 index .. 5 little finger on fretted strings, 0 on open and muted strings).

#include <cstddef>
#include <cstdint>

namespace chordform {

inline constexpr int kFormRootCount = 12;
inline constexpr int kFormTypeCount = 35;
inline constexpr int kTableFormCount = kFormRootCount * kFormTypeCount;
inline constexpr std::size_t kFormBytes = 12;
/// Note byte of a string that is not played; any note above 127 means the same.
inline constexpr std::uint8_t kNoNote = 255;

/// The index of a form in either table. [any thread]
constexpr int FormIndex(int rootPitchClass, int type) {
  return rootPitchClass * kFormTypeCount + type;
}

/// Barre forms up the neck without open strings, played without a capo.
extern const std::uint8_t kHighForms[kTableFormCount][kFormBytes];
/// Open-position forms, played with a capo.
extern const std::uint8_t kLowForms[kTableFormCount][kFormBytes];

} // namespace chordform
