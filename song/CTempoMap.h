#pragma once
// The tempo map: converts between song ticks and reference time (100-ns units from tick 0)
// from the set-tempo events of the master track's first block and the tempo mode. Built whole
// and then read only; lookups are binary searches with the answers of a backward walk.

#include <cstdint>
#include <vector>

namespace song {

class CBlock;

/// How the song's tempi are played.
enum class TempoMode : std::int32_t { Song = 0, Scaled = 1, Fixed = 2 };

/// The tempo mode and its two values, applied to every tempo that leaves the map.
struct TempoSettings {
  TempoMode mode = TempoMode::Song;
  float scale = 1.0f;                 ///< multiplies microseconds per quarter (scaled mode)
  std::uint32_t fixedTempo = 500000;  ///< microseconds per quarter (fixed mode)

  /// The tempo after the mode, clamped to 200000..15000000.
  std::uint32_t Effective(std::uint32_t tempo) const;
};

/// One tempo in force from `tick` on.
struct CTempo {
  std::int32_t tick = 0;
  std::uint32_t tempo = 500000;  ///< microseconds per quarter, clamped
  std::int64_t refTime = 0;      ///< reference time of `tick`
};

class CTempoMap {
 public:
  /// Rebuilds from `block` (may be null in fixed mode, where the map has one entry at tick 0
  /// and the block is not read). False when memory runs out.
  bool Build(const CBlock* block, const TempoSettings& settings);

  /// Reference time of a tick; ticks before the first entry are extrapolated. [any thread]
  std::int64_t TickToRefTime(std::int32_t tick) const;
  /// Tick of a reference time, truncated. [any thread]
  std::int32_t RefTimeToTick(std::int64_t refTime) const;
  /// Index of the entry in force at `tick` (0 when none qualifies or the map is empty).
  std::size_t FindIndex(std::int32_t tick) const;
  /// Copies entry `index`; false when there is none.
  bool GetEntry(std::size_t index, CTempo& entry) const;
  std::size_t Count() const { return m_entries.size(); }
  const TempoSettings& Settings() const { return m_settings; }

 private:
  std::vector<CTempo> m_entries;
  TempoSettings m_settings;
};

} // namespace song
