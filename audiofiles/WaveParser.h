#pragma once
// ParseWave: walks a RIFF/WAVE stream to its "data" chunk. Every reader of wave files (the
// clip player, the format probe, the offline mixer) parses with it, so they accept and refuse
// the same files. RIFF forms other than "WAVE" are skipped; inside the form, chunks other than
// "fmt " and "data" are skipped with their pad bytes; every length is bounded by the bytes
// that are left of the form and of the stream; nothing past the "data" header is read.

#include "audiofiles/AudioFile.h"
#include "audiofiles/WaveFormat.h"

#include <cstdint>
#include <string>

namespace audiofiles {

struct WaveLayout {
  WaveFormat format;
  std::uint64_t dataOffset = 0;  ///< stream position of the first sample byte
  std::uint32_t dataBytes = 0;   ///< size of the "data" chunk
  /// Whole frames in the data chunk.
  std::uint32_t Frames() const { return format.blockAlign ? dataBytes / format.blockAlign : 0; }
};

/// Parses from the stream's start. On success the stream is at the first sample byte and
/// `layout` is filled; on failure `error` names the chunk and what was expected ("chunk
/// 'data' at offset 36 is empty"). [one thread]
bool ParseWave(AudioFile& file, WaveLayout& layout, std::string& error);

} // namespace audiofiles
