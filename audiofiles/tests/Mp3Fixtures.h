#pragma once
// MP3 files made by lame in a scratch folder for the MP3 tests, with mpg123's gapless decoding
// of each (the info frame skipped, the encoder's delay and padding and the decoder's delay
// taken off) as the reference.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiofiles::testing {

struct Mp3Fixture {
  std::string name;
  bool constantBitrate;
  std::filesystem::path mp3;
  std::vector<std::uint8_t> referencePcm;  ///< mpg123's samples
  int channels;
  std::uint32_t rate;
};

/// Makes the three fixtures (128 kbps CBR stereo 44.1 kHz, VBR -V 4 stereo 44.1 kHz, 22.05 kHz
/// mono) of `seconds` of two sines in `folder`; empty when lame, mpg123 or sox is missing.
std::vector<Mp3Fixture> MakeMp3Fixtures(const std::filesystem::path& folder, double seconds = 2.0);

/// Whether lame, mpg123 and sox are installed.
bool HaveMp3Tools();

} // namespace audiofiles::testing
