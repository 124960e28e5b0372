#include "song/CMeterMap.h"

#include "song/CBlock.h"
#include "song/EventKinds.h"
#include "song/internal/MapSearch.h"

#include <algorithm>
#include <limits>
#include <new>

namespace song {

namespace {

/// A position or tick beyond the 32-bit range stops at its end instead of wrapping round to
/// the far side (a file can hold any measure or tick).
std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

CMeter MeterFromEvent(const SongEventData& event) {
  CMeter m;
  if (!IsMeterEvent(event) || event.longData[1] == 0) return m;
  const int power = event.longData[2] % 32;
  m.tick = event.time;
  m.numerator = event.longData[1];
  m.denominatorPower = event.longData[2];
  m.ticksPerMeasure = (m.numerator * 3840) >> power;
  m.ticksPerBeat = 3840 >> power;
  return m;
}

bool CMeterMap::Build(const CBlock& block) {
  m_entries.clear();
  m_pickup = false;
  m_firstMeasure = 1;
  const PosList<CSongEvent>& events = block.Events();
  for (Position p = events.GetHeadPosition(); p; p = p->next) {
    const SongEventData& e = events.GetAt(p)->Data();
    if (IsPickupEvent(e)) {
      // A pickup event shorter than 7 bytes carries no first measure; it counts as 1 then.
      m_firstMeasure = e.longSize > 6 ? static_cast<std::int8_t>(e.longData[6]) : 1;
      m_pickup = true;
      break;
    }
  }
  std::int32_t measure = m_firstMeasure;
  std::int32_t previousTick = 0;
  std::int32_t previousTicksPerMeasure = 3840;
  try {
    for (Position p = events.GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = events.GetAt(p)->Data();
      if (!IsMeterEvent(e)) continue;
      if (e.longData[1] == 0) return false;
      CMeter entry = MeterFromEvent(e);
      // A zero-length measure (a large exponent) cannot advance the count.
      if (previousTicksPerMeasure != 0) measure += (e.time - previousTick) / previousTicksPerMeasure;
      entry.measure = measure;
      m_entries.push_back(entry);
      previousTick = e.time;
      previousTicksPerMeasure = entry.ticksPerMeasure;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

MusicalPosition CMeterMap::TickToMeasure(std::int32_t tick, CMeter* used) const {
  CMeter entry;
  if (!m_entries.empty())
    entry = m_entries[internal::LastNotAfter(m_entries, tick, [](const CMeter& m) { return m.tick; })];
  if (used) *used = entry;
  MusicalPosition pos;
  const std::int64_t d = std::int64_t{tick} - entry.tick;
  const std::int64_t tpm = entry.ticksPerMeasure ? entry.ticksPerMeasure : 1;
  const std::int64_t tpb = entry.ticksPerBeat ? entry.ticksPerBeat : 1;
  std::int64_t measure = d / tpm + entry.measure;
  if (measure >= 0 && m_pickup) ++measure;
  pos.measure = Saturated(measure);
  pos.beat = static_cast<std::int32_t>((d % tpm) / tpb + 1);
  pos.tick = static_cast<std::int32_t>(d % tpb);
  return pos;
}

std::int32_t CMeterMap::MeasureToTick(const MusicalPosition& position) const {
  std::int32_t m = position.measure;
  if (m >= 0 && m_pickup) --m;
  // Measures never decrease with the index, so the last entry whose measure is not greater
  // than m is the one a backward walk stops at.
  const std::size_t count = internal::CountNotAfter(m_entries, m, [](const CMeter& e) {
    return e.measure;
  });
  // Widened before any subtraction: a position read from a file can hold any 32-bit value.
  const std::int64_t beats = std::int64_t{position.beat} - 1;
  std::int64_t tick;
  if (count == 0) {
    tick = (std::int64_t{m} - 1) * 3840 + beats * 960 + position.tick;
  } else {
    const CMeter& e = m_entries[count - 1];
    tick = e.tick + (std::int64_t{m} - e.measure) * e.ticksPerMeasure + beats * e.ticksPerBeat +
           position.tick;
  }
  return Saturated(tick);
}

std::size_t CMeterMap::FindIndex(std::int32_t tick) const {
  return internal::LastNotAfter(m_entries, tick, [](const CMeter& m) { return m.tick; });
}

bool CMeterMap::GetEntry(std::size_t index, CMeter& entry) const {
  if (index >= m_entries.size()) return false;
  entry = m_entries[index];
  return true;
}

bool CKeyMap::Build(const CBlock& block) {
  m_entries.clear();
  const PosList<CSongEvent>& events = block.Events();
  try {
    for (Position p = events.GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = events.GetAt(p)->Data();
      if (IsKeyEvent(e))
        m_entries.push_back({e.time, std::int32_t{e.longData[1]} * 256 + e.longData[2]});
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::size_t CKeyMap::FindIndex(std::int32_t tick) const {
  return internal::LastNotAfter(m_entries, tick, [](const CKeySig& k) { return k.tick; });
}

bool CKeyMap::GetEntry(std::size_t index, std::int32_t& tick, std::int32_t& key) const {
  if (index >= m_entries.size()) return false;
  tick = m_entries[index].tick;
  key = m_entries[index].key;
  return true;
}

} // namespace song
