/*
 * Keeps ports under 16-bit ids and answers queries by walking them in increasing id order,
 * counting those that IsUsable accepts. New ids start at 1, which leaves 0 to mean "none". AddPort
 * finds a known device by its name, and MergeFrom relies on this to refresh devices without
 * changing their ids. A stored device port loads as unusable until such a merge.
 */
#include "song/CMidiPortMap.h"

#include "platform/archive/CArchive.h"
#include "player/PlayerContract.h"

#include <cstring>
#include <new>

namespace song {

int MidiPortSettings::SetChannelEntry(std::uint32_t channel, const std::uint32_t words[4]) {
  if (channel > 15) return 0;
  // Copies the 16 bytes as they stand, so the words must already have the memory layout of a GUID.
  std::memcpy(static_cast<void*>(&channelToneMap[channel]), words, sizeof(GUID));
  return 1;
}

int GetDefaultMidiPortClsid(std::uint32_t channel, GUID& out) {
  if (channel > 15) return 0;
  out = CLSID_DefaultMidiPortDriver;
  return 1;
}

bool CMidiPortMap::IsPortUsable(std::uint16_t id, std::uint32_t mask) const {
  const auto it = m_ports.find(id);
  return it != m_ports.end() && it->second->IsUsable(mask);
}

std::uint32_t CMidiPortMap::CountUsablePorts(std::uint32_t mask) const {
  std::uint32_t n = 0;
  for (const auto& [id, port] : m_ports) n += port->IsUsable(mask) ? 1 : 0;
  return n;
}

std::uint16_t CMidiPortMap::FindNthPort(std::uint32_t n, std::uint32_t mask) const {
  // n drops only at usable ports, since && skips the decrement for the others: with usable ids 2
  // and 5, n = 1 passes 2 and returns 5.
  for (const auto& [id, port] : m_ports)
    if (port->IsUsable(mask) && n-- == 0) return id;
  return 0;
}

// The inverse of FindNthPort under the same mask: with usable ids 2 and 5, id 5 gives position 1.
// On false `position` is left as it was.
bool CMidiPortMap::CountPortsOfKind(std::uint16_t id, std::uint32_t mask,
                                    std::uint32_t& position) const {
  std::uint32_t n = 0;
  for (const auto& [key, port] : m_ports) {
    if (!port->IsUsable(mask)) continue;
    if (key == id) {
      position = n;
      return true;
    }
    ++n;
  }
  return false;
}

std::uint16_t CMidiPortMap::GetPortInfoAt(std::uint32_t n, std::uint32_t mask,
                                          MidiPortSettings& out) const {
  const std::uint16_t id = FindNthPort(n, mask);
  if (id) out = m_ports.at(id)->Settings();
  return id;
}

bool CMidiPortMap::GetPortInfo(std::uint16_t id, MidiPortSettings& out) const {
  const auto it = m_ports.find(id);
  if (it == m_ports.end()) return false;
  out = it->second->Settings();
  return true;
}

std::uint16_t CMidiPortMap::AddPort(std::unique_ptr<CMidiPort> port) {
  try {
    if (port->Settings().type == kPortTypeDevice) {
      for (auto& [id, old] : m_ports) {
        if (old->Settings().name == port->Settings().name) {
          // The id stays, so whatever refers to it now reaches the new settings; the old port
          // object is destroyed.
          old = std::move(port);
          return id;
        }
      }
    }
    // Stops at the first gap, or one past the size: ids 1, 2 and 4 give 3, ids 1 to 3 give 4. With
    // all 65535 ids taken it ends at 65536, which the next test rejects.
    std::uint32_t id = 1;
    while (id <= m_ports.size() && m_ports.count(static_cast<std::uint16_t>(id))) ++id;
    if (id > 0xFFFF) return 0;
    m_ports.emplace(static_cast<std::uint16_t>(id), std::move(port));
    return static_cast<std::uint16_t>(id);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool CMidiPortMap::ReleasePort(std::uint16_t id, bool remove) {
  const auto it = m_ports.find(id);
  if (it == m_ports.end()) return false;
  // This alone makes IsUsable false; without `remove` the port keeps its id and its other
  // settings.
  it->second->Settings().open = 0;
  if (remove) m_ports.erase(it);
  return true;
}

// Ids that `other` lacks stay in place, so the result equals `other` only when this map was empty.
void CMidiPortMap::CopyFrom(const CMidiPortMap& other) {
  for (const auto& [id, port] : other.m_ports)
    m_ports[id] = std::make_unique<CMidiPort>(port->Settings());
}

void CMidiPortMap::MergeFrom(const CMidiPortMap& live) {
  // A device missing from `live` thus keeps its entry and id but is no longer usable.
  for (auto& [id, port] : m_ports) {
    if (port->Settings().type == kPortTypeDevice) {
      port->Settings().present = 0;
      port->Settings().open = 0;
    }
  }
  for (const auto& [id, port] : live.m_ports) AddPort(std::make_unique<CMidiPort>(port->Settings()));
}

} // namespace song

namespace song {

IMPLEMENT_SERIAL(CMidiPort, CObject, 1)

void CMidiPort::Serialize(CArchive& ar) {
  MidiPortSettings& s = m_settings;
  if (ar.IsStoring()) {
    // A device port is stored absent and closed: it is usable again only after a merge with
    // the live devices.
    const bool device = s.type == kPortTypeDevice;
    ar << s.type << s.name << s.deviceIndex << s.auxValue << (device ? 0u : s.present)
       << (device ? 0u : s.open) << com::GuidToString(s.portClsid);
    return;
  }
  // Filled apart from the member, so that a read that throws leaves the port's settings unchanged.
  MidiPortSettings loaded;
  std::string clsid;
  ar >> loaded.type >> loaded.name >> loaded.deviceIndex >> loaded.auxValue >> loaded.present >>
      loaded.open >> clsid;
  loaded.portClsid = com::ParseGuid(clsid).value_or(GUID_NULL);
  s = loaded;
}

void CMidiPortMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(m_ports.size());
    for (const auto& [id, port] : m_ports) {
      ar << id;
      ar.WriteObject(port.get());
    }
    return;
  }
  const DWORD count = ar.ReadCount();
  std::map<std::uint16_t, std::unique_ptr<CMidiPort>> loaded;
  for (DWORD i = 0; i < count; ++i) {
    std::uint16_t id = 0;
    ar >> id;
    bool created = false;
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CMidiPort), &created);
    // Only an object made by this call may go into a unique_ptr; one read earlier already has an
    // owner and would be deleted twice.
    if (!object || !created)
      throw CArchiveException(CArchiveException::badClass, "expected a new CMidiPort object",
                              ar.Position());
    loaded[id] = std::unique_ptr<CMidiPort>(static_cast<CMidiPort*>(object));
  }
  m_ports.swap(loaded);
}

} // namespace song
