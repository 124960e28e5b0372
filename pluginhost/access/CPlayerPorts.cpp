/*
 * Lets plug-ins list the song's MIDI ports and find, rename, add or remove output ports. Each call
 * fetches the document and its port table afresh and keeps nothing between calls. Listing may
 * cover the input or the output table, while the other calls work on the output table only. Lists
 * and names handed out are task memory that the caller frees.
 */
#include "pluginhost/access/CPlayerPorts.h"

#include "platform/sys/CodePage.h"
#include "pluginhost/CPluginManager.h"
#include "player/TaskMemory.h"
#include "song/CMidiPortMap.h"
#include "song/CVelmoDoc.h"

#include <cstring>
#include <random>

namespace pluginhost::access {

namespace {

// Used as a mask: a port is listed when its type shares at least one bit with it.
constexpr std::uint32_t kListedKinds = 0x3;
constexpr const wchar_t* kVirtualPortName = L"Virtual Port";

/// A new random GUID (version 4); all zero when the system gives no randomness.
GUID NewGuid() {
  GUID guid{};
  // std::random_device may throw, and the exception must not leave through the interface method
  // that asked for the GUID.
  try {
    std::random_device random;
    std::uint32_t words[4];
    for (std::uint32_t& w : words) w = random();
    std::memcpy(static_cast<void*>(&guid), words, sizeof guid);
    // Sets the version and variant bits and keeps the other bits random: a Data3 of 0xABCD becomes
    // 0x4BCD, and a first Data4 byte of 0xFF becomes 0xBF.
    guid.Data3 = static_cast<std::uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);
    guid.Data4[0] = static_cast<std::uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
  } catch (const std::exception&) {
    guid = GUID{};
  }
  return guid;
}

OLECHAR* NameCopy(const song::CMidiPort& port) {
  return player::TaskStrDup(sys::WideFromLegacy(port.Settings().name));
}

// `filled` counts only entries whose name was copied; the entries after them have no name to free.
void FreeList(MPPORTLIST& list, DWORD filled) {
  for (DWORD i = 0; i < filled; ++i) player::TaskFree(list.pPorts[i].pszName);
  player::TaskFree(list.pPorts);
  list = {};
}

} // namespace

HRESULT CPlayerPorts::MPGetPorts(BOOL songTable, MPPORTLIST* list) {
  if (!list) return E_POINTER;
  *list = {};
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc) return S_OK;
  // The song's output ports, or the input ports: the ids played events carry, which a plug-in
  // matches what it receives against.
  const song::CMidiPortMap* table = songTable ? doc->MidiOutputPorts() : doc->MidiInputPorts();
  if (!table) return S_OK;
  // Counting uses the same test as the filling loop below, so the block has room for every entry
  // written.
  DWORD count = 0;
  for (const auto& [id, port] : table->Ports())
    if (port->Settings().type & kListedKinds) ++count;
  if (count == 0) return S_OK;
  list->pPorts = static_cast<MPPORTINFO*>(player::TaskAlloc(count * sizeof(MPPORTINFO)));
  if (!list->pPorts) return E_FAIL;
  DWORD filled = 0;
  for (const auto& [id, port] : table->Ports()) {
    if (!(port->Settings().type & kListedKinds)) continue;
    MPPORTINFO& info = list->pPorts[filled];
    info.dwPortID = id;
    info.guidPort = port->Settings().portClsid;
    info.pszName = NameCopy(*port);
    if (!info.pszName) {
      FreeList(*list, filled);
      return E_OUTOFMEMORY;
    }
    ++filled;
  }
  // The count is set last, so a list that was given up midway never reports ports.
  list->cPorts = filled;
  return S_OK;
}

HRESULT CPlayerPorts::MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) {
  if (!portId || !portGuid) return E_POINTER;
  song::CVelmoDoc* doc = m_manager.Document();
  song::CMidiPortMap* table = doc ? doc->MidiOutputPorts() : nullptr;
  if (!table) return E_FAIL;
  // A GUID that matches a port selects it: a name passed in renames the port, and a null name
  // receives a copy of the current one. A null or unknown GUID falls through to creating a port,
  // which gets a fresh GUID rather than the one passed.
  if (*portGuid != GUID{}) {
    for (const auto& [id, port] : table->Ports()) {
      if (port->Settings().portClsid != *portGuid) continue;
      *portId = id;
      if (name && *name) {
        port->Settings().name = sys::LegacyFromWide(*name);
      } else if (name) {
        *name = NameCopy(*port);
        if (!*name) return E_OUTOFMEMORY;
      }
      return S_OK;
    }
  }
  song::MidiPortSettings settings;
  settings.type = song::kPortTypeVirtual;
  // A missing name and an empty one both give the default name.
  settings.name = sys::LegacyFromWide(name && *name && **name ? *name : kVirtualPortName);
  settings.portClsid = NewGuid();
  settings.present = 1;
  settings.open = 1;
  for (std::uint32_t channel = 0; channel < 16; ++channel)
    song::GetDefaultMidiPortClsid(channel, settings.channelToneMap[channel]);
  auto port = std::unique_ptr<song::CMidiPort>(new (std::nothrow) song::CMidiPort(settings));
  if (!port) return E_FAIL;
  const std::uint16_t id = table->AddPort(std::move(port));
  if (id == 0) return E_FAIL;
  *portId = id;
  *portGuid = settings.portClsid;
  if (name) {
    // The caller's string is freed and replaced by the name as stored, so for a new port it must
    // be task memory or null.
    player::TaskFree(*name);
    *name = player::TaskStrDup(sys::WideFromLegacy(settings.name));
    if (!*name) return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CPlayerPorts::MPRemovePort(DWORD portId) {
  song::CVelmoDoc* doc = m_manager.Document();
  song::CMidiPortMap* table = doc ? doc->MidiOutputPorts() : nullptr;
  if (!table) return E_FAIL;
  // An id above 0xFFFF counts as not found; narrowed, 0x10001 would remove port 1.
  const auto it = portId <= 0xFFFF ? table->Ports().find(static_cast<std::uint16_t>(portId))
                                   : table->Ports().end();
  // The type must equal the virtual kind exactly, so clients cannot remove the song's other ports.
  // An unknown id gives the same error.
  if (it == table->Ports().end() || it->second->Settings().type != song::kPortTypeVirtual)
    return MPE_NOT_VIRTUAL_PORT;
  return table->ReleasePort(static_cast<std::uint16_t>(portId), true) ? S_OK : E_FAIL;
}

} // namespace pluginhost::access
