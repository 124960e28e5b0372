#pragma once
// Tone maps: for each output port name, the class id of the tone generator that plays each
// of its 16 channels. The application keeps them as the list "Tone Map" in its system store,
// copies them into its output ports at start-up and writes them back before shutdown.

#include "platform/com/Guid.h"
#include "song/CMidiPortMap.h"

#include <string>
#include <vector>

class CArchive;

namespace hostmidi {

class CToneMapEntry {
 public:
  CToneMapEntry() = default;
  explicit CToneMapEntry(std::string portName) : m_name(std::move(portName)) {}

  const std::string& GetName() const { return m_name; }
  std::size_t GetCount() const { return m_clsids.size(); }
  /// False when `channel` is not below the element count.
  bool GetChannelClsid(std::uint32_t channel, GUID& out) const;
  /// Grows the array to channel + 1 (new elements zero) when needed and stores the element.
  void SetChannelClsid(std::uint32_t channel, const GUID& clsid);
  void RemoveAll() { m_clsids.clear(); }
  /// Same length and equal without regard to case.
  bool IsNamed(const std::string& name) const;

  /// The counted name, the element count, then 16 bytes per class id. A read bounds the count
  /// by the bytes left and replaces the entry only when it read completely.
  void Serialize(CArchive& ar);

 private:
  std::string m_name;
  std::vector<GUID> m_clsids;
};

class CToneMapList {
 public:
  static constexpr const char* kName = "Tone Map";

  std::vector<CToneMapEntry>& Entries() { return m_entries; }
  const std::vector<CToneMapEntry>& Entries() const { return m_entries; }
  /// Appends one empty entry per port of `outputs`, named after the port.
  void InitFromOutputPorts(const song::CMidiPortMap& outputs);

 private:
  std::vector<CToneMapEntry> m_entries;
};

/// Start-up: every device port whose name equals an entry's exactly takes the entry's 16
/// channels (a channel the entry lacks becomes all zero).
void ApplyToneMaps(const CToneMapList& list, song::CMidiPortMap& outputs);

/// The tone generator of `channel` (0 to 15) of `port`: its live tone map, the built-in default
/// where that holds no class id.
GUID ChannelToneGenerator(const song::MidiPortSettings& port, std::uint32_t channel);

/// Writes the 16 channels of `port` into the entry named like it (ignoring case); without
/// one, appends a new entry when `addMissing`. Returns the entry written, or null.
CToneMapEntry* StoreToneMap(CToneMapList& list, const song::MidiPortSettings& port, bool addMissing);

/// Before shutdown: every entry whose name matches a port's (ignoring case) gets the port's
/// 16 channels, as ChannelToneGenerator reads them.
void SaveToneMaps(CToneMapList& list, const song::CMidiPortMap& outputs);

} // namespace hostmidi
