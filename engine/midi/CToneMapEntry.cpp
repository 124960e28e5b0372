/*
 * Keeps, under each port name, a list of class ids indexed by channel, and carries it between the
 * archive and the MIDI output ports. ApplyToneMaps copies stored ids into the settings of device
 * ports, while SaveToneMaps goes the other way through StoreToneMap. Ports and entries are matched
 * by name alone.
 */
#include "engine/midi/CToneMapEntry.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CArchiveException.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace hostmidi {

// Leaves out untouched for a channel past the stored ones, so callers set their default first.
bool CToneMapEntry::GetChannelClsid(std::uint32_t channel, GUID& out) const {
  if (channel >= m_clsids.size()) return false;
  out = m_clsids[channel];
  return true;
}

void CToneMapEntry::SetChannelClsid(std::uint32_t channel, const GUID& clsid) {
  // Channels skipped over get a null id: setting channel 5 on an empty entry makes six, 0 to 4
  // null. Widening before the addition keeps the highest channel number from wrapping to 0.
  if (channel >= m_clsids.size()) m_clsids.resize(std::size_t{channel} + 1, GUID{});
  m_clsids[channel] = clsid;
}

bool CToneMapEntry::IsNamed(const std::string& name) const {
  // The sizes are compared first because this form of std::equal reads as many characters from the
  // second name as the first one has.
  return name.size() == m_name.size() &&
         std::equal(name.begin(), name.end(), m_name.begin(), [](unsigned char a, unsigned char b) {
           return std::tolower(a) == std::tolower(b);
         });
}

void CToneMapEntry::Serialize(CArchive& ar) {
  static_assert(sizeof(GUID) == 16);
  if (ar.IsStoring()) {
    ar << m_name;
    ar.WriteCount(m_clsids.size());
    for (const GUID& g : m_clsids) ar.Write(&g, sizeof g);
    return;
  }
  std::string name;
  ar >> name;
  const DWORD count = ar.ReadCount();
  // Dividing avoids an overflowing product, and the check precedes the allocation: 40 bytes left
  // allow a count of 2 at most.
  if (count > ar.BytesLeft() / sizeof(GUID))
    throw CArchiveException(CArchiveException::endOfFile, "tone map count past the end", ar.Position());
  std::vector<GUID> clsids(count);
  for (GUID& g : clsids) ar.Read(&g, sizeof g);
  m_name = std::move(name);
  m_clsids = std::move(clsids);
}

void CToneMapList::InitFromOutputPorts(const song::CMidiPortMap& outputs) {
  // Appends without looking for existing names, so a second call would list each port twice.
  for (const auto& [id, port] : outputs.Ports()) m_entries.emplace_back(port->GetName());
}

void ApplyToneMaps(const CToneMapList& list, song::CMidiPortMap& outputs) {
  for (const auto& [id, port] : outputs.Ports()) {
    song::MidiPortSettings& s = port->Settings();
    if (s.type != song::kPortTypeDevice) continue;
    const auto entry = std::find_if(list.Entries().begin(), list.Entries().end(),
                                    [&](const CToneMapEntry& e) { return e.GetName() == s.name; });
    if (entry == list.Entries().end()) continue;
    // All 16 channels are written, with a null id where the entry has none, so no earlier
    // assignment survives.
    for (std::uint32_t ch = 0; ch < 16; ++ch) {
      GUID clsid{};
      entry->GetChannelClsid(ch, clsid);
      std::uint32_t words[4];
      std::memcpy(words, &clsid, sizeof words);
      s.SetChannelEntry(ch, words);
    }
  }
}

GUID ChannelToneGenerator(const song::MidiPortSettings& port, std::uint32_t channel) {
  GUID clsid{};
  if (channel < 16) clsid = port.channelToneMap[channel];
  // A channel nobody assigned plays on the built-in default.
  if (clsid == GUID{}) song::GetDefaultMidiPortClsid(channel, clsid);
  return clsid;
}

CToneMapEntry* StoreToneMap(CToneMapList& list, const song::MidiPortSettings& port, bool addMissing) {
  CToneMapEntry* entry = nullptr;
  for (CToneMapEntry& candidate : list.Entries()) {
    if (candidate.IsNamed(port.name)) {
      entry = &candidate;
      break;
    }
  }
  if (!entry) {
    if (!addMissing) return nullptr;
    entry = &list.Entries().emplace_back(port.name);
  }
  entry->RemoveAll();
  // Stores the resolved ids, so an unassigned channel is saved with the default's id rather than a
  // null one.
  for (std::uint32_t ch = 0; ch < 16; ++ch) entry->SetChannelClsid(ch, ChannelToneGenerator(port, ch));
  return entry;
}

void SaveToneMaps(CToneMapList& list, const song::CMidiPortMap& outputs) {
  // Passing false updates only ports that already have an entry; the others are left out of the
  // list.
  for (const auto& [id, port] : outputs.Ports())
    if (port) StoreToneMap(list, port->Settings(), false);
}

} // namespace hostmidi
