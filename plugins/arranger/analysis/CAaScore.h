#pragma once
// CAaScore: the quantised melody as score notes in time order (rests included), its meter
// changes and, per measure, the position of the measure's first note; with the measure and beat
// queries and the beat-range query the analysis stages read it through.

#include "plugins/arranger/analysis/CAaNote.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace arranger {

/// One meter change: the meter as written (6/8 stays 6/8) holds from `measure` on.
class CAaMeter : public CObject {
 public:
  CAaMeter() = default;
  CAaMeter(std::uint32_t measure_, std::uint32_t numerator, std::uint32_t denominator = 4)
      : measure(measure_), meter(numerator, denominator) {}
  std::uint32_t measure = 1;
  CAaFrac meter{4, 4};
};

/// One tempo change of the song inside the melody range.
class CAaTempo : public CObject {
 public:
  CAaTempo() = default;
  CAaTempo(std::uint32_t measure_, std::uint32_t beat_, std::uint32_t tick_, std::int64_t position_,
           std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
      : measure(measure_), beat(beat_), tick(tick_), position(position_), bytes{b0, b1, b2} {
    CombineBytes();
  }
  /// Microseconds per quarter from the three bytes, high byte first.
  void CombineBytes() {
    microsecondsPerQuarter = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
  }
  /// Beats per minute (0 for a zero tempo).
  std::uint32_t BeatsPerMinute() const {
    return microsecondsPerQuarter ? 60000000u / microsecondsPerQuarter : 0;
  }
  std::uint32_t measure = 0, beat = 0, tick = 0;
  std::int64_t position = 0; ///< tick position within the score's measures
  std::uint8_t bytes[3] = {0, 0, 0};
  std::uint32_t microsecondsPerQuarter = 0;
};

using NoteList = std::vector<std::unique_ptr<CAaNote>>;

class CAaScore : public CObject {
 public:
  /// Position value of a measure without a first note.
  static constexpr int kNoPosition = -1;

  std::uint32_t GetTicksPerQuarter() const { return m_ticksPerQuarter; }
  void SetTicksPerQuarter(std::uint32_t tpq) { m_ticksPerQuarter = tpq; }

  void AddNote(std::unique_ptr<CAaNote> note) { m_notes.push_back(std::move(note)); }
  void AddMeter(std::unique_ptr<CAaMeter> meter) { m_meters.push_back(std::move(meter)); }
  const NoteList& Notes() const { return m_notes; }
  const std::vector<std::unique_ptr<CAaMeter>>& Meters() const { return m_meters; }

  /// Sets the measure range and makes one empty table slot per measure.
  void SetMeasureRange(std::uint32_t first, std::uint32_t last);
  std::uint32_t GetFirstMeasure() const { return m_firstMeasure; }
  std::uint32_t GetLastMeasure() const { return m_lastMeasure; }
  std::uint32_t GetMeasureCount() const { return static_cast<std::uint32_t>(m_measureTable.size()); }

  /// Stores the list position of the measure's first note when the measure is in range.
  void SetMeasurePosition(std::uint32_t measure, int position);
  /// The measure's first-note position; kNoPosition outside the range.
  int GetMeasurePosition(std::uint32_t measure) const;
  /// The meter entry in force at the measure (the first entry before all); null without any.
  const CAaMeter* GetMeterAt(std::uint32_t measure) const;
  /// The meter in force, 4/4 when there is no entry.
  CAaFrac MeterAt(std::uint32_t measure) const;
  /// Ticks of the measure; 0 when it cannot be told.
  std::int64_t GetMeasureLength(std::uint32_t measure) const;
  /// Ticks from the measure start to the beat.
  std::int64_t GetBeatOffset(std::uint32_t measure, std::uint32_t beat) const;
  /// Start tick of the measure; 0 when it has no first note.
  std::int64_t GetMeasureStart(std::uint32_t measure) const;
  std::int64_t GetBeatTick(std::uint32_t measure, std::uint32_t beat) const {
    return GetMeasureStart(measure) + GetBeatOffset(measure, beat);
  }
  /// Copies (without note values) of the notes from beat (m1, b1) to beat (m2, b2); a copy that
  /// reaches over either border is cut there and marked kTieMiddle. Ticks t1, t2 are not used
  /// beyond the beat. Empty when nothing lies there.
  NoteList GetNotesInRange(std::uint32_t m1, std::uint32_t b1, std::uint32_t t1, std::uint32_t m2,
                           std::uint32_t b2, std::uint32_t t2) const;

 private:
  std::uint32_t m_ticksPerQuarter = 480;
  NoteList m_notes;
  std::vector<std::unique_ptr<CAaMeter>> m_meters;
  std::vector<int> m_measureTable;
  std::uint32_t m_firstMeasure = 0;
  std::uint32_t m_lastMeasure = 0;
};

/// A copy of the note's fields without its note values.
std::unique_ptr<CAaNote> CopyNoteWithoutValues(const CAaNote& note);

} // namespace arranger
