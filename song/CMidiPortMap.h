#pragma once
// MIDI ports and port maps: CMidiPort holds one port's settings, CMidiPortMap the ports of one
// direction under 16-bit ids from 1. The song keeps its own copies of the application's maps so
// that the port ids of its tracks stay valid while devices come and go; a device port is
// recognised again by its name.

#include "platform/archive/CObject.h"
#include "platform/com/Guid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CArchive;

namespace song {

inline constexpr std::uint32_t kPortTypeDevice = 1;
inline constexpr std::uint32_t kPortTypeVirtual = 2;

struct MidiPortSettings {
  std::uint32_t type = kPortTypeDevice;
  std::string name;
  std::int32_t deviceIndex = 0;
  std::uint32_t auxValue = 0;
  std::uint32_t present = 0;
  std::uint32_t open = 0;
  GUID channelToneMap[16] = {};  ///< per channel, the tone generator's class id
  GUID portClsid{};

  /// Sets one channel's tone generator (four words forming a class id); 0 for a channel
  /// above 15, else 1.
  int SetChannelEntry(std::uint32_t channel, const std::uint32_t words[4]);
};

class CMidiPort : public CObject {
  DECLARE_SERIAL(CMidiPort)

 public:
  CMidiPort() = default;
  explicit CMidiPort(const MidiPortSettings& settings) : m_settings(settings) {}
  MidiPortSettings& Settings() { return m_settings; }
  const MidiPortSettings& Settings() const { return m_settings; }
  std::string GetName() const { return m_settings.name; }
  /// Usable for a type mask: the type shares a bit with it and the port is present and open.
  bool IsUsable(std::uint32_t mask) const {
    return (m_settings.type & mask) && m_settings.present && m_settings.open;
  }
  /// Writes or reads the port body; reading resets the tone map and zeroes a class id that
  /// does not parse.
  void Serialize(CArchive& ar) override;

 private:
  MidiPortSettings m_settings;
};

class CMidiPortMap {
 public:
  bool IsPortUsable(std::uint16_t id, std::uint32_t mask) const;
  std::uint32_t CountUsablePorts(std::uint32_t mask) const;
  /// Id of the n-th usable port in increasing id order; 0 when there are fewer.
  std::uint16_t FindNthPort(std::uint32_t n, std::uint32_t mask) const;
  /// The 0-based place of a usable port among the usable ports; false otherwise.
  bool CountPortsOfKind(std::uint16_t id, std::uint32_t mask, std::uint32_t& position) const;
  std::uint16_t GetPortInfoAt(std::uint32_t n, std::uint32_t mask, MidiPortSettings& out) const;
  bool GetPortInfo(std::uint16_t id, MidiPortSettings& out) const;
  /// Stores the port: a device port replaces one of the same name under its id, others take
  /// the first free id. 0 when memory runs out (the port is deleted).
  std::uint16_t AddPort(std::unique_ptr<CMidiPort> port);
  bool ReleasePort(std::uint16_t id, bool remove);
  void RemoveAll() { m_ports.clear(); }
  void CopyFrom(const CMidiPortMap& other);
  /// Refreshes from the application's live map: device ports go absent, then every live
  /// port is added by name.
  void MergeFrom(const CMidiPortMap& live);
  std::size_t Count() const { return m_ports.size(); }
  /// Ports by id, in increasing id order.
  const std::map<std::uint16_t, std::unique_ptr<CMidiPort>>& Ports() const { return m_ports; }

  /// Writes or reads the map: count, then id and port object per entry. Reading builds a new
  /// map and replaces this one only when the whole read succeeded.
  void Serialize(CArchive& ar);

 private:
  std::map<std::uint16_t, std::unique_ptr<CMidiPort>> m_ports;
};

/// The built-in default tone generator's class id for a channel; 0 (output untouched) for a
/// channel above 15, else 1.
int GetDefaultMidiPortClsid(std::uint32_t channel, GUID& out);

} // namespace song
