#pragma once
// The track index map: each track's 32-bit handle (as player events carry it) with its index
// in track order, the master track 0. The document rebuilds it whole and publishes it, so the
// transport and audio threads look tracks up while the user-interface thread rebuilds it.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace song {

class TrackIndexMap {
 public:
  /// Adds a track; call Seal once after the last.
  void Add(std::uint32_t handle, std::uint16_t index) { m_entries.emplace_back(handle, index); }
  /// Sorts the entries for lookups.
  void Seal() { std::sort(m_entries.begin(), m_entries.end()); }
  /// The index of the track with `handle`; false when the map does not hold it.
  /// [any thread, real-time safe]
  bool Find(std::uint32_t handle, std::int32_t& index) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(),
                               std::pair<std::uint32_t, std::uint16_t>(handle, 0));
    if (it == m_entries.end() || it->first != handle) return false;
    index = it->second;
    return true;
  }
  std::size_t Count() const { return m_entries.size(); }

 private:
  std::vector<std::pair<std::uint32_t, std::uint16_t>> m_entries;
};

} // namespace song
