/*
 * Holds one counted song interface and pairs each successful MPLock with one MPUnlock; m_open
 * records whether an unlock is still owed.
 */
#include "pluginsdk/CMPLockScope.h"

#include "platform/sys/CodePage.h"

#include <string>

namespace pluginsdk {

CMPLockScope::CMPLockScope(IMPSongData* song, DWORD mode, const char* undoName)
    : CMPLockScope(song) {
  Begin(mode, undoName);
}

CMPLockScope::CMPLockScope(IMPSongData* song) : m_song(song) {
  if (m_song) m_song->AddRef();
}

CMPLockScope::~CMPLockScope() {
  End(0);
  if (m_song) m_song->Release();
}

void CMPLockScope::Attach(IMPSongData* song) {
  End(0);
  // AddRef comes before Release, so attaching the interface already held cannot destroy it in
  // between.
  if (song) song->AddRef();
  if (m_song) m_song->Release();
  m_song = song;
}

bool CMPLockScope::Begin(DWORD mode, const char* name) {
  if (!m_song || m_open) return false;
  const std::wstring wide = name ? sys::WideFromLegacy(name) : std::wstring();
  m_open = SUCCEEDED(m_song->MPLock(mode, name ? wide.c_str() : nullptr));
  return m_open;
}

void CMPLockScope::End(DWORD flags) {
  if (!m_open) return;
  // Cleared first, so End re-entered from MPUnlock does nothing.
  m_open = false;
  m_song->MPUnlock(flags);
}

} // namespace pluginsdk
