// The stored form of a style block: its times, mute flags, meter, clocks, tempo and names, the
// port names of its channels, its 16 part tables and its 32 event lists. Counts and sizes read
// are bounded by the bytes the archive still holds.
#include "platform/archive/CArchive.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/StyleBlockHost.h"

namespace arranger {

namespace {

/// The smallest stored event: time, channel, kind and a data size.
constexpr std::uint64_t kSmallestEventBytes = 16;

/// The part table's 77 stored bytes, in order.
template <class Table, class Byte>
void ForEachTableByte(Table& table, Byte byte) {
  // Storing and loading both run through this one walk, so they cannot differ in field order.
  // Adding, dropping or moving a field here changes the stored form, and blocks saved before would
  // load shifted.
  byte(table.sourceChannel);
  for (auto& c : table.name) byte(reinterpret_cast<std::uint8_t&>(c));
  byte(table.destination);
  byte(table.editable);
  for (auto& flag : table.rootFlags) byte(flag);
  for (auto& flag : table.typeFlags) byte(flag);
  for (auto* field : {&table.sourceRoot, &table.sourceType, &table.rule, &table.table, &table.highKey, &table.lowLimit,
                      &table.highLimit, &table.retrigger, &table.special})
    byte(*field);
}

// Taken by value because the walk hands out mutable byte references; they then point into the copy
// and not into the block's table.
void StoreTable(CArchive& ar, StylePartTable table) {
  ForEachTableByte(table, [&](std::uint8_t& b) { ar << b; });
  ar << table.specialWord;
  for (int pair = 0; pair < 4; ++pair) ar << table.pairsFirst[pair] << table.pairsSecond[pair];
}

void LoadTable(CArchive& ar, StylePartTable* table) {
  ForEachTableByte(*table, [&](std::uint8_t& b) { ar >> b; });
  ar >> table->specialWord;
  for (int pair = 0; pair < 4; ++pair) ar >> table->pairsFirst[pair] >> table->pairsSecond[pair];
}

} // namespace

// The stream carries no field tags and no version, so the loading half must read the same fields
// in the same order and width as the storing half. Without a host the archive position does not
// move.
void CStyleBlk::Serialize(CArchive& ar) {
  if (!m_host) return;
  if (ar.IsStoring()) {
    ar << m_blockId << m_timeTop << m_timeEnd;
    for (const int mute : m_mute) ar << static_cast<std::uint32_t>(mute);
    ar << m_numerator << m_denominatorExponent << m_measureClock << m_sectionClock;
    for (const BYTE b : m_tempo) ar << b;
    ar << m_fileName << m_styleName << m_sectionName;
    // Port ids are turned into names through the host; id 0 is written as "NONE".
    for (const DWORD port : m_portIds) ar << (port ? m_host->GetPortName(port) : std::string("NONE"));
    for (int channel = 0; channel < 16; ++channel) {
      ar << m_channelMap[channel];
      StoreTable(ar, m_tables[channel]);
    }
    StoreLists(ar);
    return;
  }
  ar >> m_blockId >> m_timeTop >> m_timeEnd;
  for (int& mute : m_mute) {
    std::uint32_t value = 0;
    ar >> value;
    mute = static_cast<int>(value);
  }
  ar >> m_numerator >> m_denominatorExponent >> m_measureClock >> m_sectionClock;
  for (BYTE& b : m_tempo) ar >> b;
  ar >> m_fileName >> m_styleName >> m_sectionName;
  std::string portName;
  // The 16 names are read only to move the archive past them; the port ids of the block stay as
  // they are.
  for (int channel = 0; channel < 16; ++channel) ar >> portName;
  for (int channel = 0; channel < 16; ++channel) {
    ar >> m_channelMap[channel];
    // Track numbers are not in the stream, so each is asked from the host again by channel.
    m_trackIds[channel] = m_host->FindTrackNumber(static_cast<DWORD>(channel));
    LoadTable(ar, &m_tables[channel]);
  }
  LoadLists(ar);
}

// Writes the 16 set-up lists, then the 16 pattern lists, each led by its event count. LoadLists
// relies on this order, since the lists are not labelled.
void CStyleBlk::StoreLists(CArchive& ar) {
  for (const auto* lists : {&m_setup, &m_pattern})
    for (const StyleEventList& list : *lists) {
      ar << static_cast<std::uint32_t>(list.size());
      for (const StylePlayerEvent& stored : list) {
        const tagMPEVENT& event = stored.event;
        ar << static_cast<std::uint32_t>(event.rtTime) << event.dwCh << static_cast<std::uint32_t>(event.eStatus);
        // The kind just written tells the reader which form follows: a size with raw bytes for
        // long events, or a length with four data bytes for the others.
        if (event.eStatus & MPEVENT_LONG_MASK) {
          ar << static_cast<std::uint32_t>(stored.data.size());
          if (!stored.data.empty()) ar.Write(stored.data.data(), stored.data.size());
        } else {
          ar << static_cast<std::int32_t>(event.lLength) << event.byPost1 << event.byPost2 << event.byPost3
             << event.byPost4;
        }
      }
    }
}

void CStyleBlk::LoadLists(CArchive& ar) {
  for (auto* lists : {&m_setup, &m_pattern})
    for (StyleEventList& list : *lists) {
      std::uint32_t count = 0;
      ar >> count;
      // Checked before reserve, so a broken count cannot ask for huge memory. The product is
      // 64-bit: a count of 0x10000000 needs 4 GiB here, while in 32 bits it would wrap to 0 and
      // pass.
      ar.EnsureAvailable(std::uint64_t{count} * kSmallestEventBytes, "style block events");
      list.reserve(list.size() + count);
      for (std::uint32_t i = 0; i < count; ++i) {
        StylePlayerEvent& stored = list.emplace_back();
        tagMPEVENT& event = stored.event;
        std::uint32_t time = 0, kind = 0;
        ar >> time >> event.dwCh >> kind;
        event.rtTime = static_cast<std::int32_t>(time); // stored as the low 32 bits, sign-extended
        event.eStatus = static_cast<_MPEVENT_TYPE>(kind);
        // Port and track are not stored per event; the port is found again from the event's
        // channel.
        event.dwPortID = GetPort(static_cast<int>(event.dwCh));
        event.dwTrackID = 0;
        if (kind & MPEVENT_LONG_MASK) {
          std::uint32_t size = 0;
          ar >> size;
          ar.EnsureAvailable(size, "style block event data");
          stored.data.resize(size);
          if (size) ar.Read(stored.data.data(), size);
          event.dwSize = size;
          // The bytes belong to stored.data; the event itself keeps only their size.
          event.pData = nullptr;
        } else {
          std::int32_t length = 0;
          ar >> length >> event.byPost1 >> event.byPost2 >> event.byPost3 >> event.byPost4;
          event.lLength = length;
        }
      }
    }
}

} // namespace arranger
