#pragma once
// Helpers of the audio file tests: outside tools (sox, lame, mpg123) run in a scratch folder,
// file bytes, test signals and the fit of a measured sine.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiofiles {
struct WaveFormat;
}

namespace audiofiles::testing {

/// True when `tool` is on PATH.
bool HaveTool(const std::string& tool);
/// Runs a shell command line; returns its exit status. Output goes to `output` when given.
int RunCommand(const std::string& command, std::string* output = nullptr);
/// `path` quoted for the shell.
std::string Quote(const std::filesystem::path& path);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

/// amplitude x sin(2 pi f n / rate + phase) for n = 0..frames-1.
std::vector<float> Sine(std::size_t frames, double frequency, double rate, double amplitude = 0.5,
                        double phase = 0.0);
/// The signal-to-noise ratio in dB of `x` against the sine of `frequency` (amplitude, phase
/// and offset fitted by least squares), over samples skip..size-skip.
double SineSnrDb(const std::vector<double>& x, double frequency, double rate, std::size_t skip);

/// Writes a wave file of `format` holding `samples` (floats, interleaved) through the mixer's
/// whole-file writer.
void WriteTestWave(const std::filesystem::path& path, const WaveFormat& format, const std::vector<float>& samples);

/// The bytes of a wave file's "data" chunk as sox decodes it into raw samples of the file's
/// own encoding.
std::vector<std::uint8_t> SoxRaw(const std::filesystem::path& wave);

/// The samples of a wave file as sox decodes them into 32-bit floats, interleaved (none when sox
/// cannot read it).
std::vector<float> SoxFloats(const std::filesystem::path& wave);

/// What sox tells of a wave file for one of its info options ("-r" rate, "-c" channels, "-b"
/// bits, "-e" encoding, "-D" seconds), without sox's warnings.
std::string SoxInfo(const std::filesystem::path& wave, const std::string& option);

/// Skips the test with a message when a checker is missing.
#define AUDIOFILES_REQUIRE_TOOL(tool)                                                   \
  do {                                                                                  \
    if (!::audiofiles::testing::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed"; \
  } while (0)

} // namespace audiofiles::testing
