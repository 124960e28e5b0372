#pragma once
// Importing audio files as audio blocks, one undo step "Import Audio": each file becomes a
// selected block with one wave event at the start tick, on the given track when it is an
// audio track and on the next empty tracks (made audio tracks) or new audio tracks for the
// others. A file that cannot be read is left out and reported. [UI thread]

#include "song/CVelmoDoc.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace views {

inline constexpr const char* kImportAudioStep = "Import Audio";
/// The framework's prompts: failed memory allocation, unexpected file format.
inline constexpr std::uint32_t kPromptFailedMemory = 61706;
inline constexpr std::uint32_t kPromptInvalidFormat = 61728;

/// A file's length in reference time (100 ns), negative when it cannot be read.
using AudioLengthReader = std::function<std::int64_t(const std::filesystem::path&)>;

/// Imports `paths` at `start` (the song position when negative) from `track` on (the current
/// track when null); the prompts to show once the step is closed, in order.
std::vector<std::uint32_t> ImportAudioFiles(song::CVelmoDoc& doc, const std::vector<std::wstring>& paths,
                                            std::int32_t start, song::Position track,
                                            const AudioLengthReader& length);

} // namespace views
