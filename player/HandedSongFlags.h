#pragma once
// The word a plug-in hands with a song (IHostActions::LoadSongFromStream in
// player/PlayerInterfaces.h): the host merges the Standard MIDI File into the song as the word
// says; the song's undo history stays unless the merge deleted some of the song, and a stream
// that is not a Standard MIDI File gives E_FAIL with the song unchanged.

#include "platform/com/WinTypes.h"

/// Merge flags of a song handed over with IHostActions::LoadSongFromStream, in the low half
/// of its word; the high half is the tempo mask (bit 0: the tempo move of
/// kHandedSongMoveTempo takes place). A word of 0 asks for no options: the handed song's tracks
/// follow the song's own and its first track's blocks replace the master track's.
enum HandedSongFlag : DWORD {
  kHandedSongDeleteAllFirst = 0x1,  ///< every track of the song goes first: the song is replaced
  kHandedSongMergeMaster = 0x2,     ///< the handed master track is merged, not taken as it is
  kHandedSongMoveTempo = 0x4,       ///< with kHandedSongMergeMaster: its tempo events move over
  kHandedSongMoveLyrics = 0x8,      ///< with kHandedSongMoveTempo: its lyric markers move too
  kHandedSongReplaceSysEx = 0x10,   ///< track 1's system-exclusive events become the handed ones
};
inline constexpr DWORD kHandedSongTempoMaskShift = 16;
