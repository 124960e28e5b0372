/*
 * Turns a block's tempo events into a list of entries and converts between ticks and time from it.
 * Build fills the list in one pass; both conversions then start at the last entry not after their
 * argument and run on in a straight line. Entries keep the unscaled tempo and the mode is applied
 * on reading, so entries and settings must come from the same Build.
 */
#include "song/CTempoMap.h"

#include "song/CBlock.h"
#include "song/EventKinds.h"
#include "song/internal/MapSearch.h"

#include <algorithm>
#include <climits>
#include <new>

namespace song {

std::uint32_t TempoSettings::Effective(std::uint32_t tempo) const {
  switch (mode) {
    case TempoMode::Scaled: {
      // The limits come before the cast because converting a double too large for the integer type
      // is undefined. A tempo of 500000 at scale 0.5 gives 250000.
      const double scaled = static_cast<double>(tempo) * static_cast<double>(scale);
      return ClampTempo(scaled <= 0 ? 0 : scaled >= 4.0e9 ? 4000000000u
                                                          : static_cast<std::uint64_t>(scaled));
    }
    case TempoMode::Fixed: return ClampTempo(fixedTempo);
    case TempoMode::Song: break;
  }
  return ClampTempo(tempo);
}

bool CTempoMap::Build(const CBlock* block, const TempoSettings& settings) {
  m_entries.clear();
  m_settings = settings;
  try {
    if (settings.mode == TempoMode::Fixed) {
      m_entries.push_back({0, ClampTempo(settings.fixedTempo), 0});
      return true;
    }
    // Fixed mode has returned by now; in the other modes a null block leaves an empty map with the
    // new settings.
    if (!block) return false;
    std::int64_t tempo = kDefaultTempo;
    std::int32_t previousTick = 0;
    std::int64_t ref = 0;
    std::int64_t carry = 0;
    const PosList<CSongEvent>& events = block->Events();
    for (Position p = events.GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = events.GetAt(p)->Data();
      if (!IsTempoEvent(e)) continue;
      CTempo entry{e.time, ClampTempo(GetTempoFromEvent(e)), 0};
      // The carry keeps the running reference time free of accumulated rounding.
      const std::int64_t x = std::int64_t{e.time - previousTick} * (tempo * 10) + carry;
      // For 480 ticks at 500000: 480 × 5000000 / 960 = 2500000 units, a quarter of a second.
      ref += x / 960;
      carry = x % 960;
      entry.refTime = ref;
      m_entries.push_back(entry);
      previousTick = e.time;
      // Set after the entry's time is computed, since the new tempo counts from this event on.
      tempo = settings.Effective(entry.tempo);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::int64_t CTempoMap::TickToRefTime(std::int32_t tick) const {
  CTempo entry;
  if (!m_entries.empty()) entry = m_entries[FindIndex(tick)];
  const std::int64_t t = m_settings.Effective(entry.tempo);
  return entry.refTime + (std::int64_t{tick} - entry.tick) * t * 10 / 960;
}

std::int32_t CTempoMap::RefTimeToTick(std::int64_t refTime) const {
  CTempo entry;
  if (!m_entries.empty())
    entry = m_entries[internal::LastNotAfter(m_entries, refTime,
                                             [](const CTempo& e) { return e.refTime; })];
  const std::int64_t perQuarter = std::int64_t{m_settings.Effective(entry.tempo)} * 10;
  // diff × 960 / perQuarter, split so that no product overflows; both parts have the sign of
  // diff, so the sum truncates like the single quotient.
  const std::int64_t diff = refTime - entry.refTime;
  // With 5000000 units per quarter, a diff of 7500000 gives 960 + 2500000 × 960 / 5000000 = 1440
  // ticks.
  const std::int64_t ticks =
      entry.tick + diff / perQuarter * 960 + diff % perQuarter * 960 / perQuarter;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(ticks, INT32_MIN, INT32_MAX));
}

std::size_t CTempoMap::FindIndex(std::int32_t tick) const {
  return internal::LastNotAfter(m_entries, tick, [](const CTempo& e) { return e.tick; });
}

bool CTempoMap::GetEntry(std::size_t index, CTempo& entry) const {
  if (index >= m_entries.size()) return false;
  entry = m_entries[index];
  return true;
}

} // namespace song
