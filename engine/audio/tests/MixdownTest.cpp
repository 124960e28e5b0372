// The mixdown dialog's checks and its recording run against a song stand-in.
#include "engine/audio/Mixdown.h"
#include "engine/audio/tests/EngineRig.h"
#include "audiofiles/CWaveClipMixer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace audioengine::testing {
namespace {

// A scratch folder for one test. The process id keeps test processes running side by side apart;
// tests within one process share the path, so the destructor has to clear it for the next.
class Folder {
 public:
  Folder() : path(std::filesystem::temp_directory_path() / ("zolm-mixdown-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    // With an error code given, a failed removal is ignored instead of throwing out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

TEST(Mixdown, FormatListAndTexts) {
  EXPECT_EQ(MixdownFormatText(kMixdownDefaultFormat), "16 bit  - 44.100 kHz");
  EXPECT_EQ(MixdownFormatText(19), "32 bit Int - 96.000 kHz");
  EXPECT_EQ(MixdownFormatText(20), "32 bit Float - 11.025 kHz");
  EXPECT_EQ(MixdownFormats()[20].floatSamples, 1);
}

TEST(Mixdown, ChecksFormatRangeNamesAndExistingTargets) {
  Folder folder;
  MixdownChoice choice;
  const auto chosen = folder.path / "song.aiff";
  EXPECT_EQ(CheckMixdownChoice(chosen, -1, 0, 3840, nullptr, choice), kStrPleaseSelectFormat);
  EXPECT_EQ(CheckMixdownChoice(chosen, 7, 3840, 3840, nullptr, choice), kStrInvalidRange) << "end = start";
  std::ofstream(folder.path / "song.mix") << "taken";
  ASSERT_EQ(CheckMixdownChoice(chosen, 7, 0, 3840, nullptr, choice), kMixdownOk);
  EXPECT_EQ(choice.targetPath, folder.path / "song.wav") << "a name without .wav still gives .wav";
  EXPECT_EQ(choice.tempPath, folder.path / "song_0.mix") << "numbered when the name is taken";
  // A .wav that exists under another name than the one the dialog confirmed is asked about.
  std::ofstream(folder.path / "song.wav") << "old";
  int asked = 0;
  // The callback counts its calls and answers no, through the comma operator. It is asked because
  // the chosen name was song.aiff while song.wav would be replaced; choosing song.wav itself below
  // asks nothing, so the count stays at 1.
  EXPECT_EQ(CheckMixdownChoice(chosen, 7, 0, 3840, [&](const auto&) { return ++asked, false; }, choice),
            kStrReplaceCancelled);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CheckMixdownChoice(folder.path / "song.wav", 7, 0, 3840, [&](const auto&) { return ++asked, false; },
                               choice),
            kMixdownOk)
      << "the confirmed name itself";
  EXPECT_EQ(asked, 1);
}

/// A song whose "recording" is a wave file written when it stops.
class FakeSong final : public IMixdownSong {
 public:
  std::vector<std::string> log;
  std::filesystem::path recording;
  bool loop = true;
  bool refuse = false;
  std::int32_t position = 0;
  void StopAndWait() override { log.push_back("stop"); }
  void Locate(std::int32_t tick) override { log.push_back("locate " + std::to_string(tick)); }
  bool StartWaveRecording(const std::filesystem::path& path) override {
    recording = path;
    log.push_back("record");
    return !refuse;
  }
  // The file appears at the stop, not at the start: 4410 stereo frames, a tenth of a second at
  // 44100, in 16 bits.
  void StopWaveRecording() override {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < 4410; ++i) {
      samples.push_back(TestSample(i, 0));
      samples.push_back(TestSample(i, 1));
    }
    WriteWave(recording, 2, 44100, samples);
    log.push_back("end record");
  }
  bool LoopOn() const override { return loop; }
  void SetLoopOn(bool on) override {
    loop = on;
    log.push_back(on ? "loop on" : "loop off");
  }
  void SetPlaying(bool on) override { log.push_back(on ? "play" : "halt"); }
  std::int32_t PlayPosition() const override { return position; }
  std::uint32_t SampleRate() const override { return 44100; }
};

TEST(Mixdown, RecordingConvertsAtTheEndAndAlwaysDeletesTheMixFile) {
  Folder folder;
  MixdownChoice choice;
  ASSERT_EQ(CheckMixdownChoice(folder.path / "out.wav", 12, 960, 1920, nullptr, choice), kMixdownOk);
  FakeSong song;
  {
    CMixdownRecording run(song, choice);
    ASSERT_TRUE(run.Start());
    std::int32_t progress = 0;
    int result = -9;
    // Progress counts ticks from the start of the range: 1500 - 960 = 540.
    song.position = 1500;
    EXPECT_FALSE(run.Tick(progress, result));
    EXPECT_EQ(progress, 540);
    EXPECT_FALSE(std::filesystem::exists(choice.targetPath)) << "no target before the end";
    // One tick past the range's end at 1920, which makes Tick report the end and replace the -9
    // with its result.
    song.position = 1921;
    ASSERT_TRUE(run.Tick(progress, result));
    EXPECT_EQ(result, 0);
    // The temporary file outlives the conversion and goes when `run` is destroyed at the end of
    // this scope, which is why the check for its absence stands outside.
    EXPECT_TRUE(std::filesystem::exists(choice.tempPath));
  }
  EXPECT_FALSE(std::filesystem::exists(choice.tempPath)) << "the .mix file is always deleted";
  ASSERT_TRUE(std::filesystem::exists(choice.targetPath));
  EXPECT_EQ(song.loop, true) << "the loop is back";
  // The loop is switched off before play, since a looping song might jump back and not reach the
  // end of the range. Its old setting returns last, once the recording has ended.
  EXPECT_EQ(song.log, (std::vector<std::string>{"stop", "locate 960", "record", "loop off", "play", "halt",
                                                "end record", "loop on"}));
  audiofiles::CWaveClipMixer reader;
  ASSERT_TRUE(reader.OpenWave(choice.targetPath));
  // The recording was 16 bit, so 24 here shows that the chosen format 12 was applied in the
  // conversion.
  EXPECT_EQ(reader.InputFormat().bitsPerSample, 24);
  EXPECT_EQ(reader.InputFormat().samplesPerSec, 44100u);
}

TEST(Mixdown, CancelWritesNoTargetAndRefusedStartKeepsNothing) {
  Folder folder;
  MixdownChoice choice;
  ASSERT_EQ(CheckMixdownChoice(folder.path / "out.wav", 7, 0, 1920, nullptr, choice), kMixdownOk);
  FakeSong song;
  {
    CMixdownRecording run(song, choice);
    ASSERT_TRUE(run.Start());
    // No Tick has run, so nothing has been converted yet; the checks after the scope show that
    // neither file is left.
    run.Cancel();
  }
  EXPECT_FALSE(std::filesystem::exists(choice.tempPath));
  EXPECT_FALSE(std::filesystem::exists(choice.targetPath));
  FakeSong refusing;
  refusing.refuse = true;
  CMixdownRecording run(refusing, choice);
  EXPECT_FALSE(run.Start());
  // The fake logs "record" even when it refuses, so a "stop" in last place came after the refusal.
  EXPECT_EQ(refusing.log.back(), "stop");
}

} // namespace
} // namespace audioengine::testing
