#pragma once
// The format records and blocks of audio files' wave formats, for the RIFF/WAVE header builder.

#include "audiofiles/WaveFormat.h"
#include "platform/audio/WaveHeader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace audiofiles {

using audio::BuildWaveHeader;
using audio::RiffPadByte;

/// The 16 stored bytes of the format record.
std::array<std::uint8_t, 16> FormatRecordBytes(const WaveFormat& format);
/// The 18-byte format block of a format without extra bytes: the record and an extra size of 0.
std::vector<std::uint8_t> FormatBlockBytes(const WaveFormat& format);

} // namespace audiofiles
