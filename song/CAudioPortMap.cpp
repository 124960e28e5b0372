/*
 * Keeps audio ports under stable 16-bit ids and turns a map into the task-memory table for
 * plug-ins. Merging works in two passes: it clears the flags of the stored type-1 ports, then
 * hands copies of the other map's ports to AddPort, which finds a stored match by name and index.
 * The caller's record receives a table only once it is complete, and failures release the partial
 * one through FreeAudioPortTable.
 */
#include "song/CAudioPortMap.h"

#include "platform/com/TaskMemory.h"
#include "platform/sys/CodePage.h"

#include <cwchar>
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
  // Counted in 32 bits so that the search can pass 65535 and end; a 16-bit counter would wrap to
  // 0. With ids 1 and 3 taken, the port gets 2.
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
  // Built aside first, so running out of memory midway leaves this map as it was.
  std::map<std::uint16_t, std::unique_ptr<CAudioPort>> copy;
  for (const auto& [id, port] : other.m_ports) copy.emplace(id, std::make_unique<CAudioPort>(*port));
  m_ports = std::move(copy);
}

void CAudioPortMap::MergeFrom(const CAudioPortMap& other) {
  for (auto& [id, port] : m_ports) {
    if (port->record.type == 1) {
      // A type-1 port that the other map lacks stays stored with both flags 0, so its id is not
      // given to another port.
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

HRESULT MakeAudioPortTable(const CAudioPortMap* map, DWORD sampleRate, DWORD blockSize, AudioPortTableRecord* out) {
  if (!out) return E_FAIL;
  *out = AudioPortTableRecord{};
  if (!map) return S_OK;
  const auto count = static_cast<DWORD>(map->Ports().size());
  auto* table = static_cast<AudioPortTable*>(CoTaskMemAlloc(sizeof(AudioPortTable)));
  if (!table) return E_FAIL;
  *table = AudioPortTable{};
  table->count = count;
  table->sampleRate = sampleRate;
  table->blockSize = blockSize;
  // Made before the further allocations, so that each failure path can free whatever the zeroed
  // table holds so far.
  AudioPortTableRecord made{1, table};
  table->entries = static_cast<AudioPortEntry*>(CoTaskMemAlloc(std::size_t{count} * sizeof(AudioPortEntry)));
  if (!table->entries) {
    FreeAudioPortTable(made);
    return E_FAIL;
  }
  // Task memory comes uninitialised, so each entry first gets its index and a disabled state; an
  // index that no port claims keeps them.
  for (DWORD i = 0; i < count; ++i) table->entries[i] = AudioPortEntry{0, i};
  for (const auto& [id, port] : map->Ports()) {
    const AudioPortRecord& r = port->record;
    // Ports are listed by their index; an index past the count has no entry.
    if (r.index < count) table->entries[r.index].enabled = r.present != 0 && r.enabled != 0 ? 1 : 0;
  }
  if (count != 0) {
    std::wstring name;
    try {
      name = sys::WideFromLegacy(map->Ports().begin()->second->record.name);
    } catch (const std::bad_alloc&) {
      FreeAudioPortTable(made);
      return E_FAIL;
    }
    table->name = static_cast<OLECHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!table->name) {
      FreeAudioPortTable(made);
      return E_FAIL;
    }
    std::wmemcpy(table->name, name.c_str(), name.size() + 1);
  }
  *out = made;
  return S_OK;
}

void FreeAudioPortTable(AudioPortTableRecord& record) {
  if (record.table) {
    CoTaskMemFree(record.table->name);
    CoTaskMemFree(record.table->entries);
    CoTaskMemFree(record.table);
  }
  record = AudioPortTableRecord{};
}

} // namespace song
