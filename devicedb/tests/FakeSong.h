#pragma once
// A host site whose song holds a list of system exclusive events: MPGetPrev walks them from
// the newest backwards, handing each out as the host does (a task-memory copy of its bytes
// that the caller frees), and the fake counts locks and unlocks.

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <string>
#include <vector>

namespace devicedb::test {

class FakeSong final : public com::ComObject<IMPSongData> {
 public:
  /// Events oldest first: the bytes of each message (after F0, with F7).
  std::vector<std::string> events;
  bool refuseLock = false;
  int locks = 0;
  int unlocks = 0;
  int handedOut = 0;

  HRESULT MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  HRESULT MPUnlock(DWORD flags) override;

  HRESULT MPGetFirst(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetNext(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGet(tagMPID*, _MPDATA_TYPE, void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSet(tagMPID*, _MPDATA_TYPE, const void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPInsert(tagMPID*, _MPDATA_TYPE, const void*) override { return E_NOTIMPL; }
  HRESULT MPMove(_MPDATA_TYPE, tagMPID*, tagMPID*, LONGLONG, _MPTIME_FORMAT) override {
    return E_NOTIMPL;
  }
  HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_FAIL; }
  HRESULT MPDelete(_MPDATA_TYPE, tagMPID*) override { return E_NOTIMPL; }
  HRESULT MPSelect(_MPDATA_TYPE, DWORD, DWORD, tagMPID*, LONGLONG, LONGLONG, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT MPGetUndoName(LPOLESTR*, BOOL) override { return E_NOTIMPL; }
  HRESULT MPUndo(BOOL) override { return E_NOTIMPL; }
};

} // namespace devicedb::test
