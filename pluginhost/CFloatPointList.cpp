/*
 * Counts each track's notes up in Raise and down in Lower, while GetAt reads the level those calls
 * left and resets the meter. Install replaces the state words under the caller's lock, with memory
 * that Make took beforehand.
 */
#include "pluginhost/CFloatPointList.h"

#include <new>

namespace pluginhost {

std::int32_t CFloatPointList::Shift(std::int32_t index, std::int32_t master) const {
  // The cast keeps the sign: high word 0xFFF4 is -12, so master 2 gives -10. From 128 up, master
  // is dropped too.
  const auto transpose = static_cast<std::int16_t>(m_entries[index].state >> 16);
  if (transpose >= 128) return 0;
  return transpose + master;
}

void CFloatPointList::Raise(std::int32_t index, std::uint32_t velocity) {
  if (!Has(index)) return;
  Entry& e = m_entries[index];
  if (velocity > e.peak) e.peak = velocity;
  e.level += velocity;
  ++e.sounding;
}

void CFloatPointList::Lower(std::int32_t index, bool onlyWhenSounding) {
  if (!Has(index)) return;
  Entry& e = m_entries[index];
  if (onlyWhenSounding && e.sounding == 0) return;
  if (e.sounding > 0) --e.sounding;
  if (e.sounding < 1) e.peak = 0;
  // The level falls in shrinking steps, 130 to 66, 34, 26, 18 and 10, then stays until GetAt
  // clears it.
  if (e.level >= 128)
    e.level -= 64;
  else if (e.level > 64)
    e.level -= 32;
  else if (e.level > 16)
    e.level -= 8;
}

bool CFloatPointList::GetAt(std::int32_t index, float& level) {
  if (!Has(index)) return false;
  Entry& e = m_entries[index];
  level = static_cast<float>(e.level);
  e.peak = 0;
  if (e.sounding == 0) e.level = 0;
  return true;
}

std::unique_ptr<CFloatPointList::Entry[]> CFloatPointList::Make(std::uint32_t count) {
  return std::unique_ptr<Entry[]>(new (std::nothrow) Entry[count]);
}

std::unique_ptr<CFloatPointList::Entry[]> CFloatPointList::Install(
    std::uint32_t count, const std::uint32_t* states, std::unique_ptr<Entry[]> grown) {
  std::unique_ptr<Entry[]> old;
  if (count > m_count) {
    old = std::move(m_entries);
    m_entries = std::move(grown);
    // A table that could not be had leaves the queue without one.
    m_count = m_entries ? count : 0;
  }
  // Entries past `count` in a larger table keep their values.
  for (std::uint32_t i = 0; i < count && i < m_count; ++i)
    m_entries[i] = Entry{states[i], 0, 0, 0};
  return old ? std::move(old) : std::move(grown);
}

} // namespace pluginhost
