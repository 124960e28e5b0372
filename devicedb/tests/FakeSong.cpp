/*
 * Plays the host's song for code that reads recorded messages: it hands out events from newest to
 * oldest and refuses to do so outside a lock.
 */
#include "devicedb/tests/FakeSong.h"

#include "platform/com/TaskMemory.h"

#include <cstring>

namespace devicedb::test {

HRESULT FakeSong::MPLock(DWORD mode, LPCOLESTR undoName) {
  if (mode != 0 || undoName || refuseLock) return E_FAIL;
  ++locks;
  return S_OK;
}

HRESULT FakeSong::MPUnlock(DWORD flags) {
  ++unlocks;
  return flags == 0 ? S_OK : E_INVALIDARG;
}

HRESULT FakeSong::MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                            DWORD filter) {
  if (!id || !info || !cursor || type != MPDATA_EVENT || filter != MPEVENT_LONG_MASK)
    return E_INVALIDARG;
  // Equal counts mean that no lock is open at the moment.
  if (locks == unlocks) return E_FAIL;  // song calls need the lock
  // The cursor counts the events already walked; the first call starts at the newest.
  const std::size_t walked = *cursor;
  // This also covers an empty song. With two events the cursor goes 0, 1 and back to 0, which
  // marks the oldest as handed out.
  if (walked >= events.size()) return E_FAIL;
  const std::string& bytes = events[events.size() - 1 - walked];
  auto* event = static_cast<tagMPEVENT*>(info);
  *event = tagMPEVENT{};
  event->eStatus = MPSYS_EX1;
  event->dwSize = static_cast<DWORD>(bytes.size());
  event->pData = static_cast<BYTE*>(CoTaskMemAlloc(bytes.size()));
  std::memcpy(event->pData, bytes.data(), bytes.size());
  ++handedOut;
  *cursor = walked + 1 < events.size() ? static_cast<DWORD>(walked + 1) : 0;
  // The id is the event's place counted from 1 at the oldest: of three events the newest gets 3.
  id->dwEventID = static_cast<DWORD>(events.size() - walked);
  return S_OK;
}

} // namespace devicedb::test
