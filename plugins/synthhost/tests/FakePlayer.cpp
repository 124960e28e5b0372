#include "plugins/synthhost/tests/FakePlayer.h"

#include "player/TaskMemory.h"
#include "player/tests/PlayerEvents.h"

#include <cstring>

namespace synthhost::test {

HRESULT FakePlayer::MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) {
  if (!portId || !portGuid) return E_POINTER;
  for (const auto& [id, port] : ports) {
    if (*portGuid != GUID{} && port.guid == *portGuid) {
      *portId = id;
      return S_OK;
    }
  }
  Port port;
  CoCreateGuid(&port.guid);
  port.name = name && *name ? *name : L"Virtual Port";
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
  if ((event->eStatus & MPEVENT_LONG_MASK) && event->pData) s.data.assign(event->pData, event->pData + event->dwSize);
  sent.push_back(std::move(s));
  return S_OK;
}

void FakeEventList::Add(const tagMPEVENT& event, std::vector<BYTE> bytes) {
  events.push_back(event);
  data.push_back(std::move(bytes));
}

HRESULT FakeEventList::At(DWORD index, DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  for (; index < events.size(); ++index) {
    if (!(events[index].eStatus & filter)) continue;
    *event = events[index];
    if (event->eStatus & MPEVENT_LONG_MASK) {
      event->dwSize = static_cast<DWORD>(data[index].size());
      event->pData = static_cast<BYTE*>(player::TaskAlloc(data[index].size() + 1));
      if (!data[index].empty()) std::memcpy(event->pData, data[index].data(), data[index].size());
    }
    *position = index + 1;
    *cursor = index + 2 <= events.size() ? index + 2 : 0;
    return S_OK;
  }
  *position = 0;
  *cursor = 0;
  return S_OK;
}

HRESULT FakeEventList::MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  return At(0, position, event, cursor, filter);
}

HRESULT FakeEventList::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  if (*cursor == 0) {
    *position = 0;
    return S_OK;
  }
  return At(*cursor - 1, position, event, cursor, filter);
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
