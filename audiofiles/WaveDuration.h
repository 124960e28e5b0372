#pragma once
// The length of an audio file's sound, as song files and editors ask for it.

#include <cstdint>
#include <filesystem>

namespace audiofiles {

/// (data bytes / channels / (bits / 8)) x 10,000,000 / rate in 100 ns; 0 when the file cannot
/// be read as a wave (or MP3) file. [any thread]
std::int64_t GetWaveDuration(const std::filesystem::path& path);

/// The same length, or -1 when the file cannot be read. [any thread]
std::int64_t GetAudioFileLength(const std::filesystem::path& path);

} // namespace audiofiles
