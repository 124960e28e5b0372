/*
 * Empties one of two fixed sets of recording tracks through the song's data interface.
 * DeleteUserRecordings picks the set and takes the exclusive lock; TracksOf then lists the track
 * ids, and BlocksOf lists the block ids of one track at a time, so each deletion works from a
 * finished list. The lock brackets the walks as well as the deletions.
 */
#include "outside/catalog/UserRecordings.h"

#include "player/PlayerContract.h"

#include <vector>

namespace outside {

namespace {

struct RecordingSet {
  DWORD kind;  ///< 2 MIDI, 4 audio
  DWORD first;
  DWORD last;
  const wchar_t* step;
};

/// Blocks of either kind: normal (2) and link (4).
constexpr DWORD kAnyBlock = 2 | 4;

constexpr RecordingSet kMidiRecordings{2, 49, 64, L"Delete User MIDI"};
constexpr RecordingSet kAudioRecordings{4, 65, 80, L"Delete User Audio"};

/// The tracks of the set, by their ids.
std::vector<DWORD> TracksOf(IMPSongData& song, const RecordingSet& set) {
  std::vector<DWORD> tracks;
  tagMPID id{};
  _MPTRACKINFO info{};
  DWORD cursor = 0;
  for (HRESULT hr = song.MPGetFirst(&id, MPDATA_TRACK, &info, &cursor, set.kind); hr == S_OK && id.dwTrackID != 0;
       hr = song.MPGetNext(&id, MPDATA_TRACK, &info, &cursor, set.kind)) {
    if (info.pUnkExtData) info.pUnkExtData->Release();
    // Both ends of the range count, and the kind must match too: an audio track numbered 50 is no
    // part of the MIDI set, though 50 lies between 49 and 64.
    if (info.dwKind == set.kind && info.dwTrackNumber >= set.first && info.dwTrackNumber <= set.last)
      tracks.push_back(id.dwTrackID);
    // Clearing the struct keeps the next pass from releasing the same pUnkExtData again should the
    // call leave it unset.
    info = {};
  }
  return tracks;
}

/// The blocks of `track`, by their ids.
std::vector<DWORD> BlocksOf(IMPSongData& song, DWORD track) {
  std::vector<DWORD> blocks;
  tagMPID id{track, 0, 0};
  _MPBLOCKINFO info{};
  DWORD cursor = 0;
  for (HRESULT hr = song.MPGetFirst(&id, MPDATA_BLOCK, &info, &cursor, kAnyBlock); hr == S_OK && id.dwBlockID != 0;
       hr = song.MPGetNext(&id, MPDATA_BLOCK, &info, &cursor, kAnyBlock)) {
    if (info.pUnkExtData) info.pUnkExtData->Release();
    blocks.push_back(id.dwBlockID);
    info = {};
  }
  return blocks;
}

} // namespace

HRESULT DeleteUserRecordings(IMPSongData& song, UserRecordings which) {
  const RecordingSet& set = which == UserRecordings::Midi ? kMidiRecordings : kAudioRecordings;
  constexpr DWORD kExclusive = 1, kKeepStep = 1;
  if (FAILED(song.MPLock(kExclusive, set.step))) return E_FAIL;
  HRESULT result = S_OK;
  for (const DWORD track : TracksOf(song, set)) {
    // The walk is over before a block goes: a deletion moves the walk's cursor.
    for (const DWORD block : BlocksOf(song, track)) {
      tagMPID id{track, block, 0};
      if (const HRESULT hr = song.MPDelete(MPDATA_BLOCK, &id); FAILED(hr)) {
        result = hr;
        break;
      }
    }
    // The inner break leaves only the block loop; this one stops the remaining tracks, and control
    // still reaches MPUnlock.
    if (FAILED(result)) break;
  }
  song.MPUnlock(kKeepStep);
  return result;
}

} // namespace outside
