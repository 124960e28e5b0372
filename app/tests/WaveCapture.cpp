#include "app/tests/WaveCapture.h"

#include "platform/storage/PendingFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace app::test {

namespace {

/// Where the samples of a 16-bit PCM wave file lie, read from its header alone.
struct WaveLayout {
  int channels = 0;
  int rate = 0;
  std::uint64_t dataAt = 0;     ///< offset of the first sample
  std::uint64_t dataBytes = 0;  ///< bytes of whole frames there, to the end of a file being written
};

/// The layout of the wave file `in`; nothing when it is no such file.
std::optional<WaveLayout> ReadLayout(std::ifstream& in) {
  // The header and the chunks before the samples are small: a few kilobytes hold them.
  std::vector<char> head(64 * 1024);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  in.clear();
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  if (head.size() < 44) return std::nullopt;
  std::uint16_t format = 0, bits = 0, ch = 0;
  std::uint32_t sampleRate = 0;
  std::memcpy(&format, &head[20], 2);
  std::memcpy(&ch, &head[22], 2);
  std::memcpy(&sampleRate, &head[24], 4);
  std::memcpy(&bits, &head[34], 2);
  if (format != 1 || bits != 16 || ch == 0) return std::nullopt;
  // The data chunk follows the chunks after "fmt ".
  for (std::size_t at = 12; at + 8 <= head.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, &head[at + 4], 4);
    if (std::memcmp(&head[at], "data", 4) == 0) {
      const std::uint64_t end = size == 0 ? fileSize : std::min<std::uint64_t>(fileSize, at + 8 + std::uint64_t{size});
      const std::uint64_t frameBytes = 2u * ch;
      const std::uint64_t bytes = end > at + 8 ? end - at - 8 : 0;
      return WaveLayout{ch, static_cast<int>(sampleRate), at + 8, bytes / frameBytes * frameBytes};
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

} // namespace

std::vector<std::int16_t> ReadWave(const std::string& path, int& channels, int& rate, double from) {
  std::ifstream in(path, std::ios::binary);
  const std::optional<WaveLayout> layout = in ? ReadLayout(in) : std::nullopt;
  if (!layout) return {};
  channels = layout->channels;
  rate = layout->rate;
  const std::uint64_t frameBytes = 2u * static_cast<std::uint64_t>(layout->channels);
  const std::uint64_t skip = std::min(layout->dataBytes, static_cast<std::uint64_t>(from * rate) * frameBytes);
  std::vector<std::int16_t> samples((layout->dataBytes - skip) / 2);
  in.seekg(static_cast<std::streamoff>(layout->dataAt + skip));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  // A file being written may have been cut shorter since its size was read: whole frames only.
  samples.resize(static_cast<std::size_t>(in.gcount()) / frameBytes * frameBytes / 2);
  return samples;
}

std::string PartialWave(const std::string& wave) {
  const std::filesystem::path target(wave);
  std::string newest;
  std::filesystem::file_time_type newestTime{};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
    if (!storage::PendingFile::IsTemporaryOf(target, entry.path())) continue;
    const auto time = entry.last_write_time(error);
    if (newest.empty() || time > newestTime) {
      newest = entry.path().string();
      newestTime = time;
    }
  }
  return newest;
}

namespace {

/// The mono mix of the wave the offline device is writing for `wave` from `from` seconds on;
/// empty while there is none. Only that part is read: a look in each pause of a long journey
/// would read and mix all that was played before again.
std::vector<double> WrittenMono(const std::string& wave, int& rate, double from) {
  int channels = 0;
  const std::string partial = PartialWave(wave);
  const std::vector<std::int16_t> samples = partial.empty() ? std::vector<std::int16_t>{} : ReadWave(partial, channels, rate, from);
  return samples.empty() ? std::vector<double>{} : MonoMix(samples, channels);
}

/// The fundamental frequency of `length` samples of `mono` from `begin` by the cumulative mean
/// normalized difference (50 Hz to 2 kHz); 0 when none is clear or the samples run out.
double FundamentalAt(const std::vector<double>& mono, int rate, std::size_t begin, std::size_t length) {
  const std::size_t shortest = static_cast<std::size_t>(rate / 2000);
  const std::size_t longest = static_cast<std::size_t>(rate / 50);
  if (begin + length + longest > mono.size()) return 0;
  double running = 0;
  // The difference of the samples from those `lag` later, normalized by the mean of those of
  // the shorter lags; lags are taken in rising order.
  const auto normalizedDifference = [&](std::size_t lag) {
    double difference = 0;
    for (std::size_t i = begin; i < begin + length; ++i) difference += (mono[i] - mono[i + lag]) * (mono[i] - mono[i + lag]);
    running += difference;
    return running > 0 ? difference * static_cast<double>(lag) / running : 1;
  };
  for (std::size_t lag = 1; lag <= longest; ++lag) {
    const double normalized = normalizedDifference(lag);
    if (lag < shortest || normalized >= 0.15) continue;
    // The bottom of this dip is the period.
    double best = normalized;
    std::size_t period = lag;
    for (std::size_t next = lag + 1; next <= longest; ++next) {
      const double n = normalizedDifference(next);
      if (n >= best) break;
      best = n;
      period = next;
    }
    return static_cast<double>(rate) / static_cast<double>(period);
  }
  return 0;
}

} // namespace

std::vector<double> HeardOnsets(const std::string& wave, double seconds, std::chrono::seconds deadline,
                                const std::function<void(std::chrono::milliseconds)>& pause, double from) {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  std::vector<double> onsets;
  while (std::chrono::steady_clock::now() < giveUp) {
    int rate = 0;
    const std::vector<double> mono = WrittenMono(wave, rate, from);
    const auto first = static_cast<std::size_t>(from * rate);
    if (!mono.empty()) {
      onsets = Onsets(mono, rate);
      for (double& onset : onsets) onset += static_cast<double>(first) / rate;
      if (!onsets.empty() && static_cast<double>(first + mono.size()) / rate >= onsets.front() + seconds) return onsets;
    }
    pause(std::chrono::milliseconds(200));
  }
  return onsets;
}

std::vector<int> HeardKeys(const std::string& wave, const std::vector<double>& onsets) {
  int rate = 0;
  const std::vector<double> mono = WrittenMono(wave, rate, 0);
  std::vector<int> keys;
  for (double onset : onsets) {
    // Past the attack, where the tone has settled.
    const double frequency = rate > 0 ? FundamentalAt(mono, rate, static_cast<std::size_t>((onset + 0.02) * rate),
                                                      static_cast<std::size_t>(rate / 10))
                                      : 0;
    keys.push_back(frequency > 0 ? static_cast<int>(std::lround(69 + 12 * std::log2(frequency / 440))) : -1);
  }
  return keys;
}

void SleepingPause(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

double WrittenSeconds(const std::string& wave) {
  const std::string partial = PartialWave(wave);
  std::ifstream in(partial, std::ios::binary);
  const std::optional<WaveLayout> layout = partial.empty() || !in ? std::nullopt : ReadLayout(in);
  return layout && layout->rate > 0
             ? static_cast<double>(layout->dataBytes / (2u * static_cast<std::uint64_t>(layout->channels))) / layout->rate
             : 0;
}

void ExpectTheSong(const std::vector<double>& heard, const std::vector<double>& beats) {
  ASSERT_FALSE(heard.empty()) << "nothing was heard";
  std::string times;
  for (double t : heard) times += " " + std::to_string(t - heard.front());
  ASSERT_EQ(heard.size(), beats.size()) << "notes heard at" << times << " s";
  for (std::size_t i = 0; i < beats.size(); ++i)
    EXPECT_NEAR(heard[i] - heard.front(), (beats[i] - beats.front()) * kSecondsPerBeat, 0.030) << "note " << i;
}

std::vector<double> MonoMix(const std::vector<std::int16_t>& samples, int channels) {
  std::vector<double> mono(samples.size() / static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < mono.size(); ++i)
    for (int c = 0; c < channels; ++c) mono[i] += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] / 32768.0 / channels;
  return mono;
}

std::vector<double> Onsets(const std::vector<double>& mono, int rate, double quiet) {
  double peak = 0;
  for (double s : mono) peak = std::max(peak, std::abs(s));
  std::vector<double> onsets;
  if (peak == 0) return onsets;
  const auto quietFrames = static_cast<std::size_t>(quiet * rate);
  std::size_t lastSound = 0;
  bool heard = false;  // any sound yet
  bool armed = false;  // a sound began after a quiet stretch and has not reached the onset level
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const double level = std::abs(mono[i]);
    if (level < peak / 30) continue;
    if (!heard || i - lastSound >= quietFrames) armed = true;
    if (armed && level >= peak / 10) {
      onsets.push_back(static_cast<double>(i) / rate);
      armed = false;
    }
    lastSound = i;
    heard = true;
  }
  return onsets;
}

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[5];
  int count = 0;
  do {
    bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value);
  while (count--) out.push_back(static_cast<std::uint8_t>(bytes[count] | (count ? 0x80 : 0)));
}

} // namespace

std::vector<std::uint8_t> MakeMidiFile(const std::vector<double>& beats, double length) {
  constexpr std::uint32_t kDivision = 480;
  std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000 us a quarter
                                     0x00, 0xC0, 0x00};                         // piano
  std::uint32_t now = 0;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    const auto on = static_cast<std::uint32_t>(std::lround(beats[i] * kDivision));
    const auto off = on + static_cast<std::uint32_t>(std::lround(length * kDivision));
    const auto note = static_cast<std::uint8_t>(60 + i % 24);
    PutVariable(track, on - now);
    track.insert(track.end(), {0x90, note, 100});
    PutVariable(track, off - on);
    track.insert(track.end(), {0x80, note, 0});
    now = off;
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kDivision >> 8, kDivision & 0xFF};
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Put32(file, static_cast<std::uint32_t>(track.size()));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

std::string WriteMidiFile(const std::string& path, const std::vector<double>& beats) {
  const std::vector<std::uint8_t> bytes = MakeMidiFile(beats);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

} // namespace app::test
