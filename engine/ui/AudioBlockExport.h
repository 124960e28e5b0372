#pragma once
// Stretches of wave files written into new wave files by the offline clip mixer: the audio
// export of the first selected block of an audio track, and the mixdown's conversion of its
// recording. [UI thread]

#include "engine/ui/AudioFileDialogs.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace song {
class CVelmoDoc;
}

namespace engineui {

/// A stretch of a wave file, in 100-ns units from the file's start.
struct WaveStretch {
  std::filesystem::path file;
  std::int64_t clipStart = 0;
  std::int64_t clipEnd = 0;
};

/// The audio of the first selected block (in song order) on an audio track; none without such
/// a block or when it plays no wave file. Reads under the song's shared lock.
std::optional<WaveStretch> SelectedAudioBlock(song::CVelmoDoc& doc);

/// Writes `source` into `target` in `format` with one channel (`channels` 0) or two; the clip
/// mixer's result (0 done, -1 out of memory, -2 the source cannot be read, -3 the target
/// cannot be written, -4 the format cannot be made). The old target stays on failure.
int WriteWaveStretch(const WaveStretch& source, const std::filesystem::path& target, const ExportFormat& format,
                     int channels);

/// Tells the user why an export with result `result` (not 0) failed.
void ShowAudioExportFailure(int result);

} // namespace engineui
