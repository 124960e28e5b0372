#pragma once
// A player object for the host's tests: the port table (new virtual ports get ids from 1 and
// fresh GUIDs, a known GUID gives its port back), the parameter-record output it was sent, and
// the shared fake's stubs for the song and time interfaces that the host only keeps; the
// shared event list stands in for the lists the host plays.

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"
#include "player/tests/FakeEventList.h"
#include "player/tests/FakePlayer.h"

#include <map>
#include <string>
#include <vector>

namespace synthhost::test {

class FakePlayer final : public player::testing::FakePlayer {
 public:
  FakePlayer() { refused = {IID_IConnectionPointContainer, IHostDevices::kIid}; }

  HRESULT MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) override;
  HRESULT MPRemovePort(DWORD portId) override;
  HRESULT MPLock(DWORD, LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT MPUnlock(DWORD) override { return E_NOTIMPL; }

  /// Keeps a copy of every event (its data included).
  HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) override;

  struct Port {
    GUID guid;
    std::wstring name;
  };
  std::map<DWORD, Port> ports;
  std::vector<DWORD> removed;
  struct Sent {
    tagMPEVENT event;
    std::vector<BYTE> data;
    _MPASYNC_MODE mode;
  };
  std::vector<Sent> sent;
  DWORD nextPort = 1;
};

using player::testing::FakeEventList;

/// A short event of `kind` on `port` and `channel` at `frame` with four data bytes.
tagMPEVENT ShortEvent(_MPEVENT_TYPE kind, DWORD port, DWORD channel, LONGLONG frame, BYTE b1, BYTE b2 = 0,
                      BYTE b3 = 0, BYTE b4 = 0);

} // namespace synthhost::test
