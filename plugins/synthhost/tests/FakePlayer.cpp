/*
 * Stands in for the player: it hands out ports, takes them back and records what it is sent.
 * `ports` holds the live ports, while `removed` and `sent` keep the history in call order. Tests
 * read all three directly.
 */
#include "plugins/synthhost/tests/FakePlayer.h"

#include "player/tests/PlayerEvents.h"

namespace synthhost::test {

HRESULT FakePlayer::MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) {
  if (!portId || !portGuid) return E_POINTER;
  for (const auto& [id, port] : ports) {
    // An all-zero GUID asks for a new port, so it is never matched against the table.
    if (*portGuid != GUID{} && port.guid == *portGuid) {
      *portId = id;
      return S_OK;
    }
  }
  Port port;
  CoCreateGuid(&port.guid);
  port.name = name && *name ? *name : L"Virtual Port";
  // Ids only count up, so a removed port's id is not given out again.
  const DWORD id = nextPort++;
  ports[id] = port;
  *portId = id;
  *portGuid = port.guid;
  return S_OK;
}

HRESULT FakePlayer::MPRemovePort(DWORD portId) {
  if (!ports.erase(portId)) return E_FAIL;
  removed.push_back(portId);
  return S_OK;
}

HRESULT FakePlayer::MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) {
  Sent s{*event, {}, mode};
  // The event's data pointer belongs to the caller, so long data is copied; `s.event.pData` itself
  // may dangle later.
  if ((event->eStatus & MPEVENT_LONG_MASK) && event->pData) s.data.assign(event->pData, event->pData + event->dwSize);
  sent.push_back(std::move(s));
  return S_OK;
}

tagMPEVENT ShortEvent(_MPEVENT_TYPE kind, DWORD port, DWORD channel, LONGLONG frame, BYTE b1, BYTE b2, BYTE b3,
                      BYTE b4) {
  tagMPEVENT e = player::testing::ShortPlayerEvent(kind, port, channel, b1, b2, b3);
  e.rtTime = frame;
  e.eTimeFormat = MPTIME_MUSIC;
  e.byPost4 = b4;
  return e;
}

} // namespace synthhost::test
