#pragma once
// MP3 to 16-bit PCM WAVE through the audio files library's MP3 reader.

#include "platform/com/Stream.h"

#include <cstdint>
#include <string>

namespace store {

inline constexpr std::uint32_t kMp3OpenFailed = 0xFF200002;    ///< the MP3 input cannot be opened
inline constexpr std::uint32_t kWaveCreateFailed = 0xFF200003; ///< the WAVE file cannot be made
/// The input does not decode (no MPEG audio frame the decoder accepts, or no decoder).
inline constexpr std::uint32_t kDecodeFailed = 0xFF200004;

/// Decodes the MP3 file at `mp3Path` into a 16-bit PCM WAVE file at `wavePath` with the
/// stream's own sample rate and channel count. 0 or a status code; on failure `wavePath` is
/// left as it was. [any thread]
std::uint32_t DecodeMp3File(const std::string& mp3Path, const std::string& wavePath);

/// As DecodeMp3File, reading the MP3 bytes from `stream` from its current position.
std::uint32_t DecodeMp3Stream(IStream* stream, const std::string& wavePath);

} // namespace store
