#pragma once
// A player object for the host's tests: the port table (new virtual ports get ids from 1 and
// fresh GUIDs, a known GUID gives its port back), the parameter-record output it was sent, and
// the shared fake's stubs for the song and time interfaces that the host only keeps.

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"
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

/// An event list over a fixed array of events, as the player hands one block's events; long
/// data is handed out as task-memory copies, as the player does.
class FakeEventList final : public IMPEventList {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MPSetWindow(MPFILTERLIST*, MPFILTERLIST*) override { return S_OK; }
  HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPDeleteEvent(DWORD) override { return E_NOTIMPL; }

  /// Events with their long data (copied out again on every read).
  std::vector<tagMPEVENT> events;
  std::vector<std::vector<BYTE>> data;  ///< parallel to events: long data, empty for short kinds
  void Add(const tagMPEVENT& event, std::vector<BYTE> bytes = {});

 private:
  HRESULT At(DWORD index, DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter);
};

/// A short event of `kind` on `port` and `channel` at `frame` with four data bytes.
tagMPEVENT ShortEvent(_MPEVENT_TYPE kind, DWORD port, DWORD channel, LONGLONG frame, BYTE b1, BYTE b2 = 0,
                      BYTE b3 = 0, BYTE b4 = 0);

} // namespace synthhost::test
