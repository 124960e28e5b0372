#pragma once
// The meter map: converts between song ticks and musical positions (measure, beat, tick within
// the beat) from the time signatures of the master track's first block. Built whole and then
// read only; lookups are binary searches that give the same entry as a walk from the last
// entry backwards (at equal ticks the highest index wins).

#include "song/PosList.h"

#include <cstdint>
#include <vector>

namespace song {

class CBlock;

/// One meter in force from `tick` on.
struct CMeter {
  std::int32_t tick = 0;
  std::int32_t measure = 1;          ///< number of the measure that starts at `tick`
  std::int32_t ticksPerMeasure = 3840;
  std::int32_t ticksPerBeat = 960;
  std::uint8_t numerator = 4;
  std::uint8_t denominatorPower = 2; ///< denominator = 2 to this power
};

/// Measures and beats count from 1, the tick within the beat from 0.
struct MusicalPosition {
  std::int32_t measure = 1;
  std::int32_t beat = 1;
  std::int32_t tick = 0;
};

/// The meter of a time-signature event at `time`; the defaults for other events and for a
/// numerator of 0.
struct SongEventData;
CMeter MeterFromEvent(const SongEventData& event);

class CMeterMap {
 public:
  /// Rebuilds every entry from `block`'s events. False at a time signature with numerator 0
  /// (the entries before it stay) or when memory runs out.
  bool Build(const CBlock& block);

  /// The musical position of `tick`; `used` (may be null) gets the meter entry applied.
  /// [any thread]
  MusicalPosition TickToMeasure(std::int32_t tick, CMeter* used = nullptr) const;
  /// The tick of a musical position; beat and tick are not validated. [any thread]
  std::int32_t MeasureToTick(const MusicalPosition& position) const;
  /// Index of the entry in force at `tick` (0 when none qualifies or the map is empty).
  std::size_t FindIndex(std::int32_t tick) const;
  /// Copies entry `index`; false when there is none.
  bool GetEntry(std::size_t index, CMeter& entry) const;

  std::size_t Count() const { return m_entries.size(); }
  bool HasPickup() const { return m_pickup; }
  std::int32_t FirstMeasure() const { return m_firstMeasure; }

 private:
  std::vector<CMeter> m_entries;
  bool m_pickup = false;
  std::int32_t m_firstMeasure = 1;
};

/// One key signature: key word = sharps-or-flats byte × 256 + mode byte.
struct CKeySig {
  std::int32_t tick = 0;
  std::int32_t key = 0;
};

class CKeyMap {
 public:
  /// Rebuilds from the key signatures of `block`. False when memory runs out.
  bool Build(const CBlock& block);
  /// Index of the key entry in force at `tick` (0 when none). [any thread]
  std::size_t FindIndex(std::int32_t tick) const;
  /// Tick and key word of entry `index`; false when there is none.
  bool GetEntry(std::size_t index, std::int32_t& tick, std::int32_t& key) const;
  std::size_t Count() const { return m_entries.size(); }

 private:
  std::vector<CKeySig> m_entries;
};

} // namespace song
