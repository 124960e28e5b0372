/*
 * Copies facts about the song's audio ports into plain records for clients. The full table embeds
 * the same summary that can be asked for alone, and its entries use the same usability test as the
 * query for a single port. Names, entries and the table are task memory that passes to the caller
 * on success.
 */
#include "pluginhost/access/AudioPortTable.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"
#include "song/CAudioPortMap.h"
#include "song/CVelmoDoc.h"

#include <cstring>

namespace pluginhost::access {

namespace {

bool IsUsable(const song::AudioPortRecord& record) {
  return !record.name.empty() && record.present;
}

} // namespace

HRESULT SummariseAudioPorts(const song::CAudioPortMap* map, MPAUDIOPORTSUMMARY& summary) {
  summary = {};
  if (!map) return S_OK;
  summary.dwOne = 1;
  summary.dwThree = 3;
  summary.cPorts = static_cast<DWORD>(map->GetCount());
  if (map->Ports().empty()) return S_OK;
  summary.pszFirstName =
      player::TaskStrDup(sys::WideFromLegacy(map->Ports().begin()->second->record.name));
  return summary.pszFirstName ? S_OK : E_OUTOFMEMORY;
}

DWORD HasUsableAudioPort(const song::CAudioPortMap* map, DWORD id) {
  // The range is checked before the id is narrowed; otherwise 0x10001 would find port 1.
  if (!map || id > 0xFFFF) return 0;
  const song::CAudioPort* port = map->Find(static_cast<std::uint16_t>(id));
  return port && IsUsable(port->record) ? 1 : 0;
}

HRESULT BuildAudioPortTable(song::CVelmoDoc* doc, MPAUDIOPORTS* ports) {
  if (!ports) return E_FAIL;
  *ports = {};
  const song::CAudioPortMap* map = doc ? doc->AudioInputPorts() : nullptr;
  if (!map) return S_OK;
  auto* table = static_cast<MPAUDIOPORTTABLE*>(player::TaskAlloc(sizeof(MPAUDIOPORTTABLE)));
  if (!table) return E_FAIL;
  std::memset(table, 0, sizeof *table);
  const std::size_t count = map->GetCount();
  // An empty map still asks for one byte, so a null result can only mean that memory ran out.
  auto* entries = static_cast<MPAUDIOPORTENTRY*>(
      player::TaskAlloc(count ? count * sizeof(MPAUDIOPORTENTRY) : 1));
  // The summary is the last step that can fail, and on failure it holds no name, so only the two
  // blocks need freeing.
  if (!entries || FAILED(SummariseAudioPorts(map, table->summary))) {
    player::TaskFree(entries);
    player::TaskFree(table);
    return E_FAIL;
  }
  // Slots that no port claims stay zero. With three ports of index 0, 2 and 5, slots 0 and 2 are
  // filled, slot 1 stays zero and 5 is skipped.
  std::memset(entries, 0, count * sizeof(MPAUDIOPORTENTRY));
  for (const auto& [id, port] : map->Ports()) {
    // The table is indexed by the port's index; an index past it names no slot.
    if (port->record.index >= count) continue;
    entries[port->record.index] = {IsUsable(port->record) ? 1u : 0u, port->record.index};
  }
  std::uint32_t rate = 0;
  std::uint32_t block = 0;
  doc->Services().GetAudioFormat(rate, block);
  table->dwSampleRate = rate;
  table->dwBlockSize = block;
  table->pEntries = entries;
  // The caller's record is filled only once the table is complete, so each earlier return leaves
  // it zeroed.
  ports->cTables = 1;
  ports->pTable = table;
  return S_OK;
}

} // namespace pluginhost::access
