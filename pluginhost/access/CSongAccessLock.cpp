// CSongAccess: the song lock, selections and the undo history.
#include "pluginhost/access/CSongAccess.h"

#include "platform/sys/CodePage.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/SongItems.h"
#include "player/TaskMemory.h"

namespace pluginhost::access {

using song::CVelmoDoc;

// The steps build on each other: take the song lock, open the undo step if exclusive, then record
// the hold for this thread. A failure takes back the earlier steps in reverse order, so the caller
// owes an MPUnlock only after S_OK.
HRESULT CSongAccess::MPLock(DWORD mode, LPCOLESTR undoName) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  if (mode != song::CSongLock::Shared && mode != song::CSongLock::Exclusive) return E_INVALIDARG;
  const bool exclusive = mode == song::CSongLock::Exclusive;
  if (exclusive && !undoName) return E_POINTER;
  doc->Lock().Lock(static_cast<int>(mode));
  if (exclusive && !doc->BeginUndo(sys::LegacyFromWide(undoName))) {
    doc->Lock().Unlock();
    return E_FAIL;
  }
  // The mutex is taken only after the song lock has been gained. A thread waiting for the song
  // with the mutex held would block MPUnlock in the thread it waits for.
  std::lock_guard hold(m_holdsMutex);
  try {
    m_holds[std::this_thread::get_id()].push_back(exclusive);
  } catch (const std::bad_alloc&) {
    if (exclusive) doc->EndUndo(true);
    doc->Lock().Unlock();
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// Holds are released last in, first out. After an exclusive and then a shared MPLock the thread's
// list is {true, false}: the first call pops false and leaves the undo step open, the second pops
// true and closes it.
HRESULT CSongAccess::MPUnlock(DWORD flags) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  bool openedStep = false;
  {
    std::lock_guard hold(m_holdsMutex);
    const auto it = m_holds.find(std::this_thread::get_id());
    // A thread that holds nothing through this player has nothing to release: releasing
    // would take another thread's hold.
    if (it == m_holds.end() || it->second.empty()) return E_FAIL;
    openedStep = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) m_holds.erase(it);
  }
  HRESULT result = S_OK;
  if (openedStep && doc->Lock().IsWriteLockedByCaller()) {
    // The step is closed before the song is unlocked, so it ends while this thread still has the
    // song to itself.
    doc->EndUndo(true);
    if (flags == 0) result = MPS_EDIT_CLOSED;
  }
  doc->Lock().Unlock();
  return result;
}

bool CSongAccess::ThreadHolds() {
  std::lock_guard hold(m_holdsMutex);
  // The presence of an entry is enough, because MPUnlock erases a thread's entry together with its
  // last hold.
  return m_holds.count(std::this_thread::get_id()) != 0;
}

HRESULT CSongAccess::MPSelect(_MPDATA_TYPE type, DWORD op, DWORD mask, tagMPID* id, LONGLONG,
                              LONGLONG, DWORD) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc || !doc->Lock().IsReadable()) return E_FAIL;
  if (type < MPDATA_TRACK || type > MPDATA_EVENT) return E_INVALIDARG;
  // Changing the current track takes the song exclusive, which a thread that holds it shared
  // would wait for for ever.
  if (type == MPDATA_TRACK && op == 0 && ThreadHolds() && !doc->Lock().IsWriteLockedByCaller())
    return E_FAIL;
  song::CPosObj target;
  if (id) {
    target.track = FindTrack(*doc, id->dwTrackID);
    target.block = FindBlock(*doc, target.track, id->dwBlockID);
    target.event = FindEvent(*doc, target.track, target.block, id->dwEventID);
    // A zero handle means that the level is not named and is no error; a nonzero handle that finds
    // nothing is.
    if ((id->dwTrackID && !target.track) || (id->dwBlockID && !target.block) ||
        (id->dwEventID && !target.event))
      return MPE_NO_ITEM;
  }
  return doc->Select(type, op, mask, id ? &target : nullptr);
}

// A history with no name to give is not a failure: the result is S_OK with `*name` null.
HRESULT CSongAccess::MPGetUndoName(LPOLESTR* name, BOOL redo) {
  if (!name) return E_POINTER;
  *name = nullptr;
  CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  std::string text;
  if (redo ? doc->GetRedoName(text) : doc->GetUndoName(text)) {
    *name = player::TaskStrDup(sys::WideFromLegacy(text));
    if (!*name) return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CSongAccess::MPUndo(BOOL redo) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  return (redo ? doc->Redo() : doc->Undo()) ? S_OK : E_FAIL;
}

} // namespace pluginhost::access
