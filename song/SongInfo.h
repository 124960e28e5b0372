#pragma once
// The track and block info records. Both own their strings; text is bytes in the system's
// legacy code page, converted at the user interface.

#include "song/PosList.h"

#include <cstdint>
#include <string>

namespace song {

inline constexpr std::int32_t kTrackKindMidi = 2;
inline constexpr std::int32_t kTrackKindAudio = 4;
inline constexpr std::int32_t kBlockKindNormal = 2;
inline constexpr std::int32_t kBlockKindLink = 4;

/// The settings of one track. The part from `transposeEnabled` on is the track's extension,
/// handed to plug-ins as one and changed only when a caller asks for it.
struct SongTrackInfo {
  std::int32_t kind = kTrackKindMidi;  ///< 2 MIDI, 4 audio, others: no block received yet
  std::int32_t port = 1;               ///< output port id (MIDI) or audio port
  std::int32_t channel = 0;
  std::int32_t reserved = 0;
  std::int32_t transpose = 0;          ///< semitones
  std::int32_t solo = 0;
  std::int32_t mute = 0;
  std::int32_t index = 0;              ///< place in the track list, 0 = master
  std::string name;
  // Extension.
  std::int32_t transposeEnabled = 1;
  std::int32_t extWords[5] = {};       ///< the second is the record switch
  std::string secondName;
  std::int32_t extWord = 0;
  std::uint8_t extBytes[16] = {};
  std::uint32_t paramViewMask = 0x200040;
  std::int32_t extWord2 = 0;
  std::uint8_t paramBytes[4] = {};     ///< the first is the parameter view's controller
};

/// The settings of one block. Ticks are song ticks.
struct SongBlockInfo {
  std::int32_t kind = kBlockKindNormal;  ///< 2 normal, 4 link
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::uint32_t mute = 0;
  Position linkTrack = nullptr;          ///< link blocks: track of the target block
  Position linkBlock = nullptr;          ///< link blocks: the target block
  std::string name;
  std::uint32_t colour = 0xCDCDCD;       ///< 0x00BBGGRR
};

/// Track fields kept in the extension: the track delay (100-ns units), the record switch and
/// the folder number (0 outside folders) are its first three words; the display channel is
/// the word after `paramViewMask`; the track number is `index`.
inline constexpr int kTrackDelayWord = 0;
inline constexpr int kTrackFolderWord = 2;
inline std::int32_t TrackFolderNumber(const SongTrackInfo& info) { return info.extWords[kTrackFolderWord]; }
inline void SetTrackFolderNumber(SongTrackInfo& info, std::int32_t folder) {
  info.extWords[kTrackFolderWord] = folder;
}

/// Resets a record to the defaults. [any thread]
inline void InitSongTrackInfo(SongTrackInfo& info) { info = SongTrackInfo{}; }
inline void InitSongBlockInfo(SongBlockInfo& info) { info = SongBlockInfo{}; }

} // namespace song
