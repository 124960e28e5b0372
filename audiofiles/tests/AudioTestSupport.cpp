/*
 * Gives the tests their signals, files and independent decoders. The sox helpers quote the path,
 * run the tool through the shell and, for samples, read back a temporary file that they then
 * delete. Signal quality is measured by fitting a sine of known frequency and comparing the power
 * of the fit with the power of what remains.
 */
#include "audiofiles/tests/AudioTestSupport.h"

#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/SampleCodec.h"

#include <cstring>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace audiofiles::testing {

bool HaveTool(const std::string& tool) {
  return RunCommand("command -v " + tool + " >/dev/null 2>&1") == 0;
}

int RunCommand(const std::string& command, std::string* output) {
  // The redirection lands at the end of the line, so in a list of commands it covers just the last
  // one unless the caller adds parentheses.
  FILE* pipe = ::popen((command + (output ? " 2>&1" : " >/dev/null 2>&1")).c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n = 0;
  // The pipe is read to its end even when the output is not wanted, so that the command can finish
  // writing.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    if (output) output->append(buffer, n);
  const int status = ::pclose(pipe);
  // A command ended by a signal has no exit status and reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::filesystem::path& path) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : path.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<float> Sine(std::size_t frames, double frequency, double rate, double amplitude, double phase) {
  std::vector<float> out(frames);
  for (std::size_t n = 0; n < frames; ++n)
    out[n] = static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * static_cast<double>(n) / rate + phase));
  return out;
}

double SineSnrDb(const std::vector<double>& x, double frequency, double rate, std::size_t skip) {
  // Least squares of x ~ a sin + b cos + c by the normal equations (3 x 3).
  double m[3][4] = {};
  // Written as a sum because size - skip would wrap around for an input shorter than skip.
  for (std::size_t n = skip; n + skip < x.size(); ++n) {
    const double w = 2 * M_PI * frequency * static_cast<double>(n) / rate;
    const double basis[3] = {std::sin(w), std::cos(w), 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += basis[i] * basis[j];
      m[i][3] += basis[i] * x[n];
    }
  }
  // Forward elimination without row swaps; it divides by the diagonal, so the samples must tell
  // sine, cosine and constant apart.
  for (int i = 0; i < 3; ++i)
    for (int k = i + 1; k < 3; ++k) {
      const double f = m[k][i] / m[i][i];
      for (int j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
    }
  double c[3];
  // Back substitution from the last row up: the offset first, then the cosine and sine amplitudes.
  for (int i = 2; i >= 0; --i) {
    double s = m[i][3];
    for (int j = i + 1; j < 3; ++j) s -= m[i][j] * c[j];
    c[i] = s / m[i][i];
  }
  double signal = 0, noise = 0;
  for (std::size_t n = skip; n + skip < x.size(); ++n) {
    const double w = 2 * M_PI * frequency * static_cast<double>(n) / rate;
    const double fit = c[0] * std::sin(w) + c[1] * std::cos(w);
    signal += fit * fit;
    // The fitted offset is removed here and is not part of the signal either, so a constant shift
    // does not affect the ratio.
    noise += (x[n] - fit - c[2]) * (x[n] - fit - c[2]);
  }
  return 10 * std::log10(signal / noise);
}

std::vector<std::uint8_t> SoxRaw(const std::filesystem::path& wave) {
  const std::filesystem::path raw = wave.string() + ".raw";
  // A failed run is recorded without stopping the helper, which still returns whatever bytes it
  // finds.
  EXPECT_EQ(RunCommand("sox " + Quote(wave) + " -t raw " + Quote(raw)), 0) << "sox could not read " << wave;
  auto bytes = ReadBytes(raw);
  std::filesystem::remove(raw);
  return bytes;
}

std::vector<float> SoxFloats(const std::filesystem::path& wave) {
  const std::filesystem::path raw = wave.string() + ".f32";
  if (RunCommand("sox " + Quote(wave) + " -t raw -e floating-point -b 32 " + Quote(raw)) != 0) return {};
  const std::vector<std::uint8_t> bytes = ReadBytes(raw);
  std::filesystem::remove(raw);
  // Whole floats only; up to 3 trailing bytes are dropped.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

std::string SoxInfo(const std::filesystem::path& wave, const std::string& option) {
  std::string out;
  // The parentheses keep the inner redirection in force. Without them the appended 2>&1 would come
  // later on the same command and send the warnings into the output.
  RunCommand("(sox --i " + option + " " + Quote(wave) + " 2>/dev/null)", &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

} // namespace audiofiles::testing

namespace audiofiles::testing {

void WriteTestWave(const std::filesystem::path& path, const WaveFormat& format, const std::vector<float>& samples) {
  CWaveClipMixer writer;
  writer.SetOutputFormat(format);
  const std::size_t frames = samples.size() / format.channels;
  std::vector<std::uint8_t> bytes(frames * format.blockAlign);
  // ASSERT leaves only this helper, so the calling test runs on after a failure.
  ASSERT_TRUE(ConvertFromFloat(format, bytes.data(), samples.data(), frames));
  ASSERT_TRUE(writer.WriteWaveFile(path, bytes.data(), bytes.size()));
}

} // namespace audiofiles::testing
