#pragma once
// Songs for the tests that read chords through the program's own player: the sequencer-specific
// chord event of a Standard MIDI File, and the import of a file's bytes into a song.
#include "player/HandedSongFlags.h"
#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"
#include "song/files/SongInstaller.h"
#include "song/files/tests/TestBytes.h"

#include <cstdint>
#include <string>

namespace chordformtest {

/// A chord event (root byte, type, no bass) after `delta`, in file bytes.
inline songfiles::testing::ByteVec ChordAt(songfiles::testing::ByteVec delta, std::uint8_t root,
                                           std::uint8_t type) {
  songfiles::testing::Append(delta, {0xFF, 0x7F, 0x07, 0x43, 0x7B, 0x01, root, type, 0x7F, 0x7F});
  return delta;
}

/// Imports the file `bytes` into `doc`, when `channelTracks` as channel tracks that replace
/// the song, as a song handed to the player is; false with the reader's message in `error`.
inline bool ImportSong(song::CVelmoDoc& doc, const songfiles::testing::ByteVec& bytes, std::string& error,
                       bool channelTracks = false) {
  songfiles::CFileManager files(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, subFrames = 0;
  const songfiles::MergeOptions handed = songfiles::MergeOptionsFromWord(kHandedSongDeleteAllFirst);
  if (files.ImportSong(bytes, type, smpte, subFrames, channelTracks, channelTracks ? &handed : nullptr)) return true;
  error = files.LastError();
  return false;
}

} // namespace chordformtest
