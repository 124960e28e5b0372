#pragma once
// CPlayerPorts: the player's IMPPorts over the song's MIDI output port table: the ports as a
// list, finding a port by its GUID, and virtual ports that clients create and remove.

#include "pluginhost/access/ManagerPart.h"

namespace pluginhost::access {

class CPlayerPorts final : public ManagerPart<IMPPorts> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT MPGetPorts(BOOL song, MPPORTLIST* list) override;
  HRESULT MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) override;
  HRESULT MPRemovePort(DWORD portId) override;
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }
};

} // namespace pluginhost::access
