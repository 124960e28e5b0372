// Under an external MIDI clock, a song's clip through its own host audio engine, sample-exact:
// the transport runs the song and its engine over the test core, whose running clock the test
// moves as a MIDI clock would, and the test drives the device's blocks.
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using audioengine::testing::TestSample;
using transport::testing::TransportRig;

constexpr std::int64_t kHalfSecond = 5'000'000;
constexpr std::size_t kHalfSecondFrames = 22050;

/// The test core whose clock follows an external MIDI clock: its running position is the
/// test's.
class ExternalClockCore final : public audioengine::testing::TestCore {
 public:
  HRESULT FlushSchedule() override { return S_OK; }
  HRESULT GetInputPosition(core::CorePosition* position) override {
    *position = running;
    return S_OK;
  }
  core::CorePosition running;
};

/// Renders what the engine can ahead, as its worker does, then plays one device block.
void PlayBlock(audioengine::CAudioEngine& engine, ExternalClockCore& core, std::vector<float> (&outputs)[2]) {
  while (engine.RenderTracks())
    if (engine.RenderedBlocks() >= engine.RingBlocks()) break;
  float* out[2] = {outputs[0].data(), outputs[1].data()};
  ASSERT_EQ(core.client->ProcessBlock(0, 0, nullptr, nullptr, 2, out, 1000000, 0), S_OK);
}

TEST(MidiClockClips, AClipPlaysTheLoopAgainOnItsNextPassSampleExact) {
  audioengine::EngineEnvironment environment;
  audioengine::InstallAudioEngineFactory(&environment);
  {
    sys::test::TestFolder folder;
    const std::filesystem::path wave = std::filesystem::path(folder.Path()) / "clip.wav";
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < 2 * kHalfSecondFrames; ++i) samples.push_back(TestSample(i, 0));
    audioengine::testing::WriteWave(wave, 1, 44100, samples);

    ExternalClockCore core;
    audioengine::testing::CopyingMixer mixer;  // outlives the song, whose engine stops it
    TransportRig::Setup setup;
    setup.core = &core;
    setup.songAudio = true;
    TransportRig rig(setup);
    audioengine::CAudioEngine* engine = audioengine::EngineOf(rig.doc);
    ASSERT_NE(engine, nullptr);
    mixer.frames = engine->BlockSize();
    engine->SetInputBuffers(&mixer, 4);

    // Track 1 plays the one-second file from the start, on the engine's first input.
    ASSERT_NE(rig.AddWaveBlock(1, 0, 3840, wave.wstring(), 0, 2 * kHalfSecond), nullptr);
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(1))->Info();
    info.port = 0;
    ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(1), info, false), nullptr);

    // The loop is the second half second (ticks 960 to 1920 at 120 bpm).
    rig.doc.SetLoop(1, 960, 1920);
    ASSERT_TRUE(rig.doc.SetPlayMode(2));
    rig.transport.SetExternalStartTick(0);
    rig.Run(transport::kEventStartMidiClock);
    ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
    // Four ticks of the clock, half a second apart, schedule two seconds of audio.
    for (int i = 0; i < 4; ++i) {
      core.running.flags = core::kPositionTicksValid | core::kPositionTimeValid;
      core.running.time100ns = i * kHalfSecond;
      core.running.ticks = i * 960;
      rig.Run(transport::kEventTick);
    }
    std::vector<float> outputs[2] = {std::vector<float>(mixer.frames), std::vector<float>(mixer.frames)};
    // The three half seconds checked below, of the two scheduled.
    const std::size_t blocks = (3 * kHalfSecondFrames + mixer.frames - 1) / mixer.frames;
    for (std::size_t n = 0; n < blocks; ++n) ASSERT_NO_FATAL_FAILURE(PlayBlock(*engine, core, outputs)) << "block " << n;
    rig.doc.SetTransportState(0);
    rig.Settle();

    ASSERT_FALSE(mixer.channels.empty());
    const std::vector<float>& played = mixer.channels[0];
    ASSERT_GE(played.size(), 3 * kHalfSecondFrames);
    const auto expect = [&](std::size_t at, std::size_t source, const char* what) {
      for (std::size_t i = 0; i < kHalfSecondFrames; ++i)
        ASSERT_EQ(played[at + i], TestSample(source + i, 0) / 32768.0f) << what << ", frame " << i;
    };
    expect(0, 0, "the first half second");
    expect(kHalfSecondFrames, kHalfSecondFrames, "the loop's first pass");
    expect(2 * kHalfSecondFrames, kHalfSecondFrames, "the loop's second pass");
  }
  audioengine::InstallAudioEngineFactory(nullptr);
}

} // namespace
