#pragma once
// CSongAccess: the player's IMPSongData. It maps a client's calls on tracks, blocks and events
// onto the song document: checks the song lock (reads need it readable, changes exclusive by
// the calling thread), resolves handles, converts the records and opens the automatic undo
// steps. The song model does the edits, records their undo data and broadcasts them.
//
// MPLock and MPUnlock keep, per thread, the holds taken through this player, so that an
// unlock releases only a hold of the calling thread and closes only a step its lock opened.

#include "pluginhost/access/ManagerPart.h"
#include "song/CVelmoDoc.h"

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pluginhost::access {

class CSongAccess final : public ManagerPart<IMPSongData> {
 public:
  using ManagerPart::ManagerPart;

  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                     DWORD filter) override;
  HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPGet(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD flags) override;
  HRESULT MPSet(tagMPID* id, _MPDATA_TYPE type, const void* info, DWORD mask) override;
  HRESULT MPInsert(tagMPID* id, _MPDATA_TYPE type, const void* info) override;
  HRESULT MPMove(_MPDATA_TYPE type, tagMPID* src, tagMPID* dst, LONGLONG time,
                 _MPTIME_FORMAT format) override;
  HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override;
  HRESULT MPDelete(_MPDATA_TYPE type, tagMPID* id) override;
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  HRESULT MPUnlock(DWORD flags) override;
  HRESULT MPSelect(_MPDATA_TYPE type, DWORD op, DWORD mask, tagMPID* id, LONGLONG from,
                   LONGLONG thru, DWORD timeFormat) override;
  HRESULT MPGetUndoName(LPOLESTR* name, BOOL redo) override;
  HRESULT MPUndo(BOOL redo) override;

 private:
  enum class Direction { First, Next, Prev };
  HRESULT Walk(Direction direction, tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
               DWORD filter);
  HRESULT SetTrack(song::CVelmoDoc& doc, tagMPID& id, const _MPTRACKINFO& info, DWORD mask);
  HRESULT SetBlock(song::CVelmoDoc& doc, tagMPID& id, const _MPBLOCKINFO& info, DWORD mask);
  HRESULT SetEvent(song::CVelmoDoc& doc, tagMPID& id, const tagMPEVENT& info, DWORD mask);
  HRESULT MoveEvent(song::CVelmoDoc& doc, const tagMPID& src, tagMPID& dst);
  /// True when the calling thread holds the song through this player with at least one hold.
  bool ThreadHolds();

  /// The holds of each thread, innermost last: true for a hold that opened an undo step.
  std::mutex m_holdsMutex;
  std::unordered_map<std::thread::id, std::vector<bool>> m_holds;
};

} // namespace pluginhost::access
