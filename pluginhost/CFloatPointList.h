#pragma once
// CFloatPointList: a queue's table of per-track play states and activity, one entry of four
// 32-bit words per track in track index order: the state word (low 16 bits 0 when the track
// plays, else silent; high 16 bits the track's transposition as a signed value, 128 or more
// meaning none), the number of sounding notes, the activity level and the peak velocity.

#include <cstdint>
#include <memory>

namespace pluginhost {

class CFloatPointList {
 public:
  struct Entry {
    std::uint32_t state = 0;
    std::uint32_t sounding = 0;
    std::uint32_t level = 0;
    std::uint32_t peak = 0;
  };

  std::uint32_t Count() const { return m_count; }
  bool Has(std::int32_t index) const { return index >= 0 && std::uint32_t(index) < m_count; }
  /// Whether the track at `index` (which must exist) is silent.
  bool IsSilent(std::int32_t index) const { return (m_entries[index].state & 0xFFFF) != 0; }
  /// The shift of the track at `index`: its transposition plus `master`, or 0 when it has
  /// none.
  std::int32_t Shift(std::int32_t index, std::int32_t master) const;

  /// A new note sounds on the track: the peak follows the velocity, the level grows.
  void Raise(std::int32_t index, std::uint32_t velocity);
  /// A note of the track ended; `onlyWhenSounding` leaves a track without notes alone.
  void Lower(std::int32_t index, bool onlyWhenSounding);
  /// The track's level (0..127 and more while notes pile up); clears the peak and, when no
  /// note sounds, the level. False for an index outside the table. [UI thread]
  bool GetAt(std::int32_t index, float& level);

  /// A table of `count` entries made off the lock, for Install.
  static std::unique_ptr<Entry[]> Make(std::uint32_t count);
  /// Sets the state words of the first `count` entries (zeroing their other words), taking
  /// `grown` (from Make, at least `count` entries) when the table is smaller. Returns the
  /// table that is no longer used, for the caller to free off the lock.
  std::unique_ptr<Entry[]> Install(std::uint32_t count, const std::uint32_t* states,
                                   std::unique_ptr<Entry[]> grown);

 private:
  std::unique_ptr<Entry[]> m_entries;
  std::uint32_t m_count = 0;
};

} // namespace pluginhost
