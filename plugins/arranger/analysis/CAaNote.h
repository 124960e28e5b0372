#pragma once
// CAaNote: one note (or rest) of the quantised score, with its position, ticks, its length as a
// fraction of its measure and its length written as standard note values.

#include "plugins/arranger/analysis/CAaFrac.h"

#include <cstdint>
#include <vector>

namespace arranger {

/// Pitch of a rest note.
inline constexpr int kRestPitch = 255;
/// Pitch class of a rest (and of pitch 0).
inline constexpr int kRestPitchClass = 13;

/// How a note relates to the pieces of one melody note cut at bar lines.
enum TieMark : int {
  kTieWhole = 0, ///< a note of its own
  kTieFirst = 1, ///< first piece, tied to the next
  kTieMiddle = 2, ///< middle piece, or a copy cut by a range query
  kTieLast = 3,  ///< last piece, tied from the previous
};

/// Splits a length in ticks greedily into standard note values (whole, dotted half, half,
/// dotted quarter, quarter, dotted eighth, eighth, dotted sixteenth, sixteenth, thirty-second),
/// each a fraction of a whole note; a remainder below a thirty-second is dropped.
std::vector<CAaFrac> NoteValuesOfTicks(std::int64_t lengthTicks, std::uint32_t ticksPerQuarter);

class CAaNote : public CObject {
 public:
  CAaNote() = default;
  CAaNote(std::uint32_t measure, std::uint32_t beat, std::uint32_t tick, std::uint32_t durNum,
          std::uint32_t durDen, std::int64_t startTick, std::int64_t endTick,
          std::uint32_t ticksPerQuarter);

  /// Sets the pitch and its pitch class (13 for a rest or pitch 0).
  void SetPitch(int pitch);
  int GetPitch() const { return m_pitch; }
  int GetPitchClass() const { return m_pitchClass; }
  /// True for a sounding note (pitch neither 0 nor 255).
  bool IsNote() const { return m_pitch != 0 && m_pitch != kRestPitch; }
  /// Replaces the note values by those of the note's ticks.
  void RecomputeNoteValues() { m_noteValues = NoteValuesOfTicks(LengthTicks(), m_ticksPerQuarter); }
  std::int64_t LengthTicks() const { return m_endTick - m_startTick; }

  std::uint32_t measure = 1;
  std::uint32_t beat = 1;
  std::uint32_t tick = 0;
  CAaFrac duration;            ///< length as a fraction of the measure holding the start
  int tieMark = kTieWhole;
  std::vector<CAaFrac> m_noteValues;
  std::int64_t m_startTick = 0;
  std::int64_t m_endTick = 0;
  std::uint32_t m_ticksPerQuarter = 960;

 private:
  int m_pitch = 0;
  int m_pitchClass = kRestPitchClass;
};

} // namespace arranger
