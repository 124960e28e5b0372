/*
 * Tests the built instrument from the outside, loading the module through Host as a music program
 * would. One test renders a generated song twice, compares the results and measures level and
 * pitch; the other plays short notes to find silent programs and drum keys. Both skip when the
 * voice table is absent, and the song test also needs python3-mido.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/tests/TestFolder.h"
#include "synth/sonarch/tests/HostKit.h"

namespace sonarch::test {
namespace {

std::string Module() { return std::string(ZOLM_BIN_DIR) + "/vst/Sonarch.so"; }

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Skips unless the module, its voice data and python3-mido are there.
#define REQUIRE_INSTRUMENT()                                                              \
  if (!Exists(std::string(ZOLM_BIN_DIR) + "/vst/sonarchbinp1.tbl")) {                    \
    GTEST_SKIP() << "no voice data (Debian fluid-soundfont-gm missing at build time)";   \
  }

// Collects what the command prints until the pipe ends; the exit status is dropped. An empty
// string may also mean that the command could not be started.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[512];
  while (fgets(buffer, sizeof(buffer), p) != nullptr) out += buffer;
  pclose(p);
  return out;
}

class SonarchHost : public ::testing::Test {
 protected:
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home{"ZOLM_HOME", folder.Path()};
};

TEST_F(SonarchHost, RendersAMidoSongTheSameTwice) {
  // GTEST_SKIP returns from the function it stands in, so the macro has to be used in the test
  // body itself.
  REQUIRE_INSTRUMENT();
  if (!Exists("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-mido is not installed";
  }
  const std::string song = folder.Path() + "/song.mid";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/make_song.py " + song).c_str()), 0);
  const auto messages = ReadMidiFile(song, 44100);
  ASSERT_GT(messages.size(), 10u);
  std::vector<float> first, second;
  // Each pass loads its own Host, so the second can't inherit voices or settings from the first.
  // The samples must then match exactly.
  for (auto* out : {&first, &second}) {
    Host host(Module());
    ASSERT_TRUE(host.Ok());
    *out = host.Render(messages, 22050, 300);
  }
  EXPECT_EQ(first, second);
  const std::string wave = folder.Path() + "/song.wav";
  ASSERT_TRUE(WriteWave(wave, first));
  if (Exists("/usr/bin/sox")) {
    // sox prints its statistics to stderr, hence the redirection into the pipe.
    const std::string stat = RunCommand("sox " + wave + " -n stat 2>&1");
    const auto at = stat.find("Maximum amplitude:");
    ASSERT_NE(at, std::string::npos) << stat;
    // 18 is the length of the label "Maximum amplitude:"; atof skips the blanks after it.
    const double peak = std::atof(stat.c_str() + at + 18);
    EXPECT_GT(peak, 0.01) << stat;
    // A positive sample clipped to 32767 would read as about 0.99997 and fail here.
    EXPECT_LT(peak, 0.999) << stat;
  }
  // Each held note: its fundamental stands out against a frequency between harmonics.
  const struct {
    double start;
    double hz;
  } held[] = {{0.6, 440.0}, {1.6, 220.0}, {2.6, 110.0}};
  for (const auto& h : held) {
    // The window of 16384 frames lasts 0.37 s, so the note starting the table at 0.6 s must hold
    // until about 0.97 s.
    const auto from = static_cast<int64_t>(h.start * 44100);
    const double fundamental = PowerAt(first, 0, from, 16384, h.hz);
    // One and a half times the fundamental lies midway between the first two harmonics: 660 Hz for
    // 440 and 880.
    const double between = PowerAt(first, 0, from, 16384, h.hz * 1.5);
    EXPECT_GT(fundamental, 4 * between) << h.hz << " Hz";
    EXPECT_GT(fundamental, 1e-7) << h.hz << " Hz";
  }
}

// Renders a short note of every program and every General MIDI drum key on its own.
TEST_F(SonarchHost, EveryProgramAndDrumKeySounds) {
  REQUIRE_INSTRUMENT();
  // One host serves all the renders, so its state carries over; each program render therefore
  // begins with its own program change.
  Host host(Module());
  ASSERT_TRUE(host.Ok());
  auto rms = [](const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    // The lower limit of 1 avoids dividing by zero for an empty render.
    return std::sqrt(sum / std::max<size_t>(1, s.size()));
  };
  std::vector<int> silent;
  for (int program = 0; program < 128; ++program) {
    const std::vector<TimedMessage> notes = {{0, {0xC0, static_cast<uint8_t>(program)}},
                                             {0, {0x90, 60, 110}},
                                             {1500, {0x80, 60, 0}}};
    if (rms(host.Render(notes, 500)) < 1e-4) silent.push_back(program);
  }
  // The message is built only when the check fails, so front() is read only when the list has an
  // entry.
  EXPECT_TRUE(silent.empty()) << "silent programs: " << silent.size() << " first " << silent.front();
  silent.clear();
  for (int key = 35; key <= 81; ++key) {
    // 0x99 and 0x89 are note on and note off for MIDI channel 10, the General MIDI drum channel.
    const std::vector<TimedMessage> notes = {{0, {0x99, static_cast<uint8_t>(key), 110}},
                                             {1500, {0x89, static_cast<uint8_t>(key), 0}}};
    if (rms(host.Render(notes, 500)) < 1e-4) silent.push_back(key);
  }
  EXPECT_TRUE(silent.empty()) << "silent drum keys: " << silent.size() << " first " << silent.front();
}

}  // namespace
}  // namespace sonarch::test
