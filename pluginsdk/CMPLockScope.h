#pragma once
// CMPLockScope: the scoped hold of the song that brackets every change a plug-in makes.
// Mode 0 holds the song shared; mode 1 holds it exclusively and opens an undo step whose name
// the song's history shows. The scope ends (IMPSongData::MPUnlock) once, explicitly or when
// it goes.
//
//   pluginsdk::CMPLockScope scope(doc.GetSongData(), 1, "Add chords");
//   if (scope.IsOpen()) { doc.InsertEvnt(...); }

#include "player/PlayerContract.h"

namespace pluginsdk {

class CMPLockScope {
 public:
  /// Keeps `song` (may be null) with a reference and opens the scope: Begin(mode, undoName).
  /// `undoName` is text in the system code page, or null. [UI thread]
  CMPLockScope(IMPSongData* song, DWORD mode, const char* undoName);
  /// Keeps `song` (may be null) with a reference without opening the scope. [UI thread]
  explicit CMPLockScope(IMPSongData* song);
  /// End(0), then releases the song interface.
  ~CMPLockScope();
  CMPLockScope(const CMPLockScope&) = delete;
  CMPLockScope& operator=(const CMPLockScope&) = delete;

  /// Ends an open scope (End(0)), then keeps `song` (may be null) with a reference in place of
  /// the interface held, without opening.
  void Attach(IMPSongData* song);
  /// Takes the song lock in `mode` (IMPSongData::MPLock with `name` as wide text, none for a
  /// null name) when an interface is held and the scope is not open; true when the scope is
  /// open afterwards because of this call.
  bool Begin(DWORD mode, const char* name);
  /// Ends an open scope with IMPSongData::MPUnlock(flags); nothing when it is not open.
  void End(DWORD flags);
  bool IsOpen() const { return m_open; }

 private:
  bool m_open = false;
  IMPSongData* m_song;
};

} // namespace pluginsdk
