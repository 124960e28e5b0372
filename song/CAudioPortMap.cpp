#include "song/CAudioPortMap.h"

#include <limits>
#include <new>

namespace song {

bool CAudioPortMap::GetPortInfo(std::uint32_t index, AudioPortRecord& out) const {
  if (index >= m_ports.size()) return false;
  for (const auto& [id, port] : m_ports) {
    if (port->record.index == index) {
      out = port->record;
      return true;
    }
  }
  return false;
}

std::uint16_t CAudioPortMap::AddPort(std::unique_ptr<CAudioPort> port) {
  if (!port) return 0;
  if (port->record.type == 1) {
    for (auto& [id, stored] : m_ports) {
      if (stored->record.name == port->record.name && stored->record.index == port->record.index) {
        stored = std::move(port);
        return id;
      }
    }
  }
  std::uint32_t id = 1;
  while (id <= std::numeric_limits<std::uint16_t>::max() && m_ports.count(static_cast<std::uint16_t>(id))) ++id;
  if (id > std::numeric_limits<std::uint16_t>::max()) return 0;
  try {
    m_ports.emplace(static_cast<std::uint16_t>(id), std::move(port));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return static_cast<std::uint16_t>(id);
}

void CAudioPortMap::CopyFrom(const CAudioPortMap& other) {
  std::map<std::uint16_t, std::unique_ptr<CAudioPort>> copy;
  for (const auto& [id, port] : other.m_ports) copy.emplace(id, std::make_unique<CAudioPort>(*port));
  m_ports = std::move(copy);
}

void CAudioPortMap::MergeFrom(const CAudioPortMap& other) {
  for (auto& [id, port] : m_ports) {
    if (port->record.type == 1) {
      port->record.present = 0;
      port->record.enabled = 0;
    }
  }
  for (const auto& [id, port] : other.m_ports) AddPort(std::make_unique<CAudioPort>(*port));
}

const CAudioPort* CAudioPortMap::Find(std::uint16_t id) const {
  auto it = m_ports.find(id);
  return it == m_ports.end() ? nullptr : it->second.get();
}

} // namespace song
