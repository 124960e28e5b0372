#pragma once
// Walking the song's tracks for the accompaniment tracks: the read filters and a walk that
// hands each track's name over decoded (the host's copy freed).

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "plugins/arranger/editor/CEditor.h"

#include <string>

namespace arranger {

inline constexpr DWORD kAllTracksWithNames = 0x1000001F;
inline constexpr DWORD kMidiTracksWithNames = 0x10000002;
inline constexpr DWORD kMidiTracks = 2;

/// The channel a track number 17 to 32 is meant for; 16 for none (17 to 24 and others).
inline DWORD ChannelOfNumber(DWORD number) { return number >= 25 && number <= 32 ? number - 17 : 16; }

/// True for the numbers of the user's own tracks, which can take a channel from the arranger.
inline bool IsUserTrackNumber(DWORD number) { return (number >= 1 && number <= 16) || (number >= 49 && number <= 64); }

/// Walks every track of `filter`, its name decoded; `visit(id, info, name)`. False when the
/// walk cannot start.
template <class Visit> bool ForEachTrack(CEditor& editor, DWORD filter, Visit visit) {
  DWORD id = 0, cursor = 0;
  _MPTRACKINFO info{};
  if (!editor.GetFirstTrk(&id, &info, &cursor, filter)) return false;
  do {
    const std::string name = info.pszName ? com::ToUtf8(info.pszName) : std::string();
    CoTaskMemFree(info.pszName);
    info.pszName = nullptr;
    visit(id, info, name);
  } while (editor.GetNextTrk(&id, &info, &cursor, filter) && id != 0);
  return true;
}

/// Reads one track with its name under a shared lock; false when it cannot be read.
inline bool ReadTrack(CEditor& editor, DWORD trackId, _MPTRACKINFO* info, std::string* name) {
  IMPSongData* song = editor.GetSongData();
  *info = {};
  tagMPID id{trackId, 0, 0};
  SharedSongLock lock(song);
  if (!song || FAILED(song->MPGet(&id, MPDATA_TRACK, info, kMidiTracksWithNames))) return false;
  *name = info->pszName ? com::ToUtf8(info->pszName) : std::string();
  CoTaskMemFree(info->pszName);
  info->pszName = nullptr;
  return true;
}

} // namespace arranger
