// Audition, clicks and the wave recording of the master output, through the engine.
#include "engine/audio/tests/EngineRig.h"

#include "audiofiles/CWaveClipMixer.h"
#include "engine/audio/CClickWaveFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace audioengine::testing {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kBlock = 512;

// The seed shifts the sample pattern, so files made with different seeds carry different data.
std::filesystem::path StereoFile(EngineRig& rig, std::size_t frames, const std::string& name, int seed) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    samples.push_back(TestSample(i + seed, 0));
    samples.push_back(TestSample(i + seed, 1));
  }
  WriteWave(rig.folder / name, 2, kRate, samples);
  return rig.folder / name;
}

/// The 16-bit samples of a wave file, interleaved.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
  audiofiles::CWaveClipMixer reader;
  if (!reader.OpenWave(path)) return {};
  std::vector<std::int16_t> samples(reader.InputDataBytes() / 2);
  // Shrinks the buffer to what was really read. A file that cannot be opened gives an empty
  // result, which the callers' size checks catch.
  samples.resize(reader.ReadData(samples.data(), samples.size() * 2) / 2);
  return samples;
}

/// Waits (briefly) for the audition's worker to render past the blocks consumed so far.
void WaitForAudition(const CAudioEngine& engine) {
  const CMixdownRenderer* renderer = engine.MixdownRenderer();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  // Running out of time is not an error here: once the clips are used up, the rendered count stays
  // equal to the consumed count, and the caller must still go on to request the block that ends
  // the audition.
  while (renderer && renderer->RenderedBlocks() <= renderer->ConsumedBlocks() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Audition, PreviewedFileReachesTheMixdownBusSampleExactAndEndsByItself) {
  EngineRig rig;
  // Longer than two render steps, so it is fed to the renderer in several pieces.
  constexpr std::size_t kFrames = 40000;
  const auto path = StereoFile(rig, kFrames, "preview.wav", 0);
  ASSERT_EQ(rig.engine->BeginMixdown(), 1);
  ASSERT_EQ(rig.engine->AddMixdownClip(0, path.string(), 0, 0, TimeOfFrame(kFrames, kRate)), 1);
  ASSERT_EQ(rig.engine->RunMixdown(true), 1);
  EXPECT_EQ(rig.engine->AddMixdownClip(1, path.string(), 0, 0, 1000), 0) << "not while it runs";
  int blocks = 0;
  // The limit of 200 blocks makes an audition that does not end fail the test instead of hanging
  // it.
  while ((rig.engine->ModeFlags() & kModeMixdown) && blocks < 200) {
    WaitForAudition(*rig.engine);
    ASSERT_EQ(rig.Block(), S_OK);
    ++blocks;
  }
  EXPECT_FALSE(rig.engine->ModeFlags() & kModeMixdown) << "the audition ended by itself";
  // A render step is 32 blocks of 512, or 16384 frames. 40000 frames need three steps (two reach
  // 32768), which makes 96 blocks, and block 97 finds nothing rendered and ends the run.
  EXPECT_EQ(blocks, 96 + 1) << "three render steps, then the first block past them";
  const auto& left = rig.mixer.mixdownLeft;
  const auto& right = rig.mixer.mixdownRight;
  ASSERT_GE(left.size(), kFrames);
  for (std::size_t i = 0; i < kFrames; ++i) {
    // A 16-bit value divided by 32768 is exact in a float, so the comparison needs no tolerance.
    ASSERT_EQ(left[i], TestSample(i, 0) / 32768.0f) << i;
    ASSERT_EQ(right[i], TestSample(i, 1) / 32768.0f) << i;
  }
  // The third step runs on to frame 49152, past the end of the file, and must be silent there.
  for (std::size_t i = kFrames; i < left.size(); ++i) ASSERT_EQ(left[i], 0.0f) << i;
  EXPECT_EQ(rig.engine->RunMixdown(false), 0) << "nothing runs any more";
  EXPECT_EQ(rig.engine->MixdownRenderer(), nullptr) << "the finished renderer is gone";
}

TEST(Audition, StopRequestEndsItAtTheNextBlock) {
  EngineRig rig;
  // 20000 frames last about 39 blocks, so the audition cannot have run out by itself at the second
  // block.
  const auto path = StereoFile(rig, 20000, "stop.wav", 0);
  ASSERT_EQ(rig.engine->BeginMixdown(), 1);
  rig.engine->AddMixdownClip(0, path.string(), 0, 0, TimeOfFrame(20000, kRate));
  ASSERT_EQ(rig.engine->RunMixdown(true), 1);
  ASSERT_EQ(rig.Block(), S_OK);
  // The request only returns 1; the mode flag is checked after one more block, which has to add
  // silence.
  EXPECT_EQ(rig.engine->RunMixdown(false), 1);
  ASSERT_EQ(rig.Block(), S_OK);
  EXPECT_FALSE(rig.engine->ModeFlags() & kModeMixdown);
  for (std::size_t i = kBlock; i < 2 * kBlock; ++i) ASSERT_EQ(rig.mixer.mixdownLeft[i], 0.0f);
}

TEST(AudioEngine, ClicksFallOnTheirBeats) {
  EngineRig rig;
  rig.AllTracksSound();
  rig.engine->SetMonitorLevel(true, 90);
  // Beats at 120 bpm: every 22050 frames; the first one accented.
  const std::int64_t beats[] = {0, 22050, 44100};
  for (int i = 0; i < 3; ++i) {
    AudioClipRecord click;
    click.trackKey = 0;
    click.clipId = 100 + i;
    click.name = i == 0 ? kClickHigh : kClickLow;
    click.start = TimeOfFrame(beats[i], kRate);
    // In 100 ns units at 44100 Hz, 370068 is about 1632 samples and 392063 about 1729: the lower
    // click is the longer one.
    click.sourceEnd = i == 0 ? 370068 : 392063;
    click.channels = 2;
    ASSERT_EQ(rig.engine->AddTrackClip(click), 1);
  }
  rig.StartPlayback(3.0);
  // Fills the ring before playback is switched on, so the first blocks do not depend on how fast
  // the worker starts.
  while (rig.engine->RenderTracks() && rig.engine->RenderedBlocks() < rig.engine->RingBlocks()) {
  }
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  // 100 blocks are 51200 frames, enough to hold the third click, which starts at 44100.
  for (int b = 0; b < 100; ++b) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // The test asks for blocks faster than real time, so it waits for the worker to get ahead;
    // otherwise a block could be requested before it was rendered.
    while (rig.engine->RenderedBlocks() <= rig.engine->PlayedBlocks() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(rig.Block(), S_OK) << b;
  }
  const auto& bus = rig.mixer.clickLeft;
  ASSERT_EQ(bus.size(), 100 * kBlock);
  for (int i = 0; i < 3; ++i) {
    const auto table = ClickTable(i == 0);
    // The last table entry is left out of the comparison. The gain makes the product inexact,
    // hence the float comparison with a small tolerance.
    for (std::size_t n = 0; n + 1 < table.size(); ++n)
      ASSERT_FLOAT_EQ(bus[beats[i] + n], table[n] / 32768.0f * 0.70794576f) << i << " " << n;
    // Between clicks the bus must be silent up to the next beat; for the third click the range
    // stops at the end of the captured blocks.
    for (std::int64_t n = beats[i] + static_cast<std::int64_t>(table.size()); n < beats[i] + 22050 && n < 100 * 512; ++n)
      ASSERT_EQ(bus[n], 0.0f) << n;
  }
  EXPECT_EQ(rig.mixer.clickLevels[0], 90u);
}

TEST(AudioEngine, RecordedMasterOutputBeginsWithTheOfflineMixOfItsClips) {
  EngineRig rig;
  rig.AllTracksSound();
  const auto a = StereoFile(rig, 6000, "a.wav", 0);
  // The other seed keeps the two clips from being alike, so a swapped or missing clip would show
  // in the mix.
  const auto b = StereoFile(rig, 5000, "b.wav", 777);
  AudioClipRecord first;
  first.mixerTrackId = first.trackKey = rig.TrackId(33);
  first.clipId = 1;
  first.name = a.string();
  first.sourceEnd = TimeOfFrame(6000, kRate);
  AudioClipRecord second = first;
  second.mixerTrackId = second.trackKey = rig.TrackId(34);
  second.clipId = 2;
  second.name = b.string();
  // The second clip covers frames 700 to 5700 and lies wholly inside the first one's 0 to 6000, so
  // the comparison covers summed samples as well as the first clip alone.
  second.start = TimeOfFrame(700, kRate);
  second.sourceEnd = TimeOfFrame(5000, kRate);
  ASSERT_EQ(rig.engine->AddTrackClip(first), 1);
  ASSERT_EQ(rig.engine->AddTrackClip(second), 1);
  rig.StartPlayback(2.0);
  while (rig.engine->RenderTracks() && rig.engine->RenderedBlocks() < rig.engine->RingBlocks()) {
  }
  const auto recording = rig.folder / "master.wav";
  // Recording starts before the running flag is set, so the first block recorded is also the first
  // one played and both files line up at sample 0.
  ASSERT_EQ(rig.engine->StartWaveRecording(recording), 0);
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(rig.Block(), S_OK);
  // The file must be closed before it is read back, since stopping writes what is still in the
  // ring.
  ASSERT_EQ(rig.engine->StopWaveRecording(), 0);

  audiofiles::WaveMixJob job;
  job.outputPath = rig.folder / "offline.wav";
  job.clips.push_back({a, 0, 0, TimeOfFrame(6000, kRate)});
  job.clips.push_back({b, TimeOfFrame(700, kRate), 0, TimeOfFrame(5000, kRate)});
  audiofiles::CWaveClipMixer mixer;
  ASSERT_EQ(mixer.Mix(job), audiofiles::kWaveMixOk);
  const auto recorded = ReadSamples(recording);
  const auto offline = ReadSamples(job.outputPath);
  // 16 blocks are 8192 frames, longer than the clips, which end at frame 6000. The recording may
  // therefore go on after the offline mix, and only the common beginning is compared.
  ASSERT_EQ(recorded.size(), 16 * kBlock * 2);
  ASSERT_GE(offline.size(), 5700u * 2);
  for (std::size_t i = 0; i < offline.size(); ++i) ASSERT_EQ(recorded[i], offline[i]) << i;
}

} // namespace
} // namespace audioengine::testing
