/*
 * Makes MP3 files for the tests with command-line tools: sox synthesizes the source waves, lame
 * encodes them, and mpg123 decodes each result to the wave whose samples serve as the reference.
 */
#include "audiofiles/tests/Mp3Fixtures.h"

#include "audiofiles/WaveParser.h"
#include "audiofiles/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiofiles::testing {

bool HaveMp3Tools() { return HaveTool("lame") && HaveTool("mpg123") && HaveTool("sox"); }

std::vector<Mp3Fixture> MakeMp3Fixtures(const std::filesystem::path& folder, double seconds) {
  // Without the tools the list is empty and no failure is recorded, so callers can check
  // HaveMp3Tools first and skip.
  if (!HaveMp3Tools()) return {};
  const std::string length = std::to_string(seconds);
  const auto stereo = folder / "stereo.wav", mono = folder / "mono.wav";
  EXPECT_EQ(RunCommand("sox -n -r 44100 -c 2 -b 16 " + Quote(stereo) + " synth " + length +
                " sine 440 sine 1250 vol 0.6"), 0);
  EXPECT_EQ(RunCommand("sox -n -r 22050 -c 1 -b 16 " + Quote(mono) + " synth " + length + " sine 330 vol 0.6"), 0);
  struct Spec {
    const char* name;
    bool cbr;
    std::filesystem::path source;
    std::string options;
    int channels;
    std::uint32_t rate;
  } specs[] = {{"cbr128", true, stereo, "-b 128 --cbr", 2, 44100},
               {"vbr4", false, stereo, "-V 4", 2, 44100},
               {"mono22", false, mono, "-m m -V 6", 1, 22050}};
  std::vector<Mp3Fixture> out;
  for (const auto& s : specs) {
    Mp3Fixture f{s.name, s.cbr, folder / (std::string(s.name) + ".mp3"), {}, s.channels, s.rate};
    EXPECT_EQ(RunCommand("lame --quiet " + s.options + " " + Quote(s.source) + " " + Quote(f.mp3)), 0);
    const auto ref = folder / (std::string(s.name) + ".ref.wav");
    EXPECT_EQ(RunCommand("mpg123 -q -w " + Quote(ref) + " " + Quote(f.mp3)), 0);
    auto file = PlainAudioFile::Open(ref);
    WaveLayout layout;
    std::string error;
    if (!file || !ParseWave(*file, layout, error)) {
      ADD_FAILURE() << "mpg123's output cannot be read: " << error;
      // A fixture whose reference cannot be read is left out, so the list can be shorter than the
      // specs.
      continue;
    }
    f.referencePcm.resize(layout.dataBytes);
    // There is no seek before this read: it relies on ParseWave leaving the file at the first data
    // byte.
    file->ReadExact(f.referencePcm.data(), f.referencePcm.size());
    out.push_back(std::move(f));
  }
  return out;
}

} // namespace audiofiles::testing
