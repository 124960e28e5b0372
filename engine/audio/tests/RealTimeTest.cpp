// Its own binary: every operator new of the process is counted while a block runs, to show
// that the audio thread allocates nothing over a long playback with clips on many tracks,
// sequencer events, clicks and an audition.
#include "engine/audio/CClickWaveFile.h"
#include "engine/audio/tests/EngineRig.h"
#include "platform/sys/tests/CountingNew.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace audioengine::testing {
namespace {

constexpr std::uint32_t kRate = 44100;

// Holds the test back until the rendered blocks are ahead of the played ones, polling every
// millisecond for at most 500 ms. Running out of time is no failure here; the caller simply plays
// its block. The audition is waited for only while its mode flag is set, it has rendered something
// and fewer than 20 of its blocks are consumed.
void WaitForWorkers(const CAudioEngine& engine) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  auto behind = [&] {
    const CMixdownRenderer* audition = engine.MixdownRenderer();
    // Equal counts mean nothing is ready: 5 rendered and 5 played waits, 6 and 5 goes on.
    return engine.RenderedBlocks() <= engine.PlayedBlocks() ||
           (audition && (engine.ModeFlags() & kModeMixdown) && audition->RenderedBlocks() <= audition->ConsumedBlocks() &&
            audition->RenderedBlocks() > 0 && audition->ConsumedBlocks() < 20);
  };
  while (behind() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(AudioEngineRealTime, FiveHundredRunningBlocksAllocateNothing) {
  EngineRig rig(16);
  rig.mixer.keep = false;
  rig.AllTracksSound();
  rig.engine->SetMonitorLevel(true, 100);
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < 60000; ++i) {
    samples.push_back(TestSample(i, 0));
    samples.push_back(TestSample(i, 1));
  }
  const auto path = rig.folder / "long.wav";
  WriteWave(path, 2, kRate, samples);
  for (int t = 0; t < 8; ++t) {
    AudioClipRecord clip;
    clip.mixerTrackId = clip.trackKey = rig.TrackId(33 + t);
    // The eight stereo clips start at outputs 0, 2 and so on up to 14, so no two share a pair.
    clip.outputIndex = 2 * t;
    clip.clipId = 1;
    clip.name = path.string();
    clip.start = TimeOfFrame(1000 * t, kRate);
    clip.sourceEnd = TimeOfFrame(60000, kRate);
    ASSERT_EQ(rig.engine->AddTrackClip(clip), 1);
  }
  for (int beat = 0; beat < 10; ++beat) {
    AudioClipRecord click;
    click.clipId = 100 + beat;
    click.name = beat % 4 == 0 ? kClickHigh : kClickLow;
    // 22050 frames are half a second at 44100 Hz, which puts the ten clicks at 0 to 4.5 seconds.
    click.start = TimeOfFrame(22050 * beat, kRate);
    click.sourceEnd = 370068;
    ASSERT_EQ(rig.engine->AddTrackClip(click), 1);
  }
  rig.engine->QueueSequencerEvent(0);
  for (int n = 0; n < 200; ++n) {
    tagMPEVENT note{};
    note.eStatus = MPNOTE_ON;
    note.dwTrackID = rig.TrackId(1);
    // Notes start 120 apart and last 60, so each ends before the next begins.
    note.rtTime = n * 120;
    note.lLength = 60;
    note.byPost1 = static_cast<BYTE>(40 + n % 40);
    note.byPost2 = 100;
    ASSERT_EQ(rig.engine->SendMidiEvent(&note, kSeqTimed), 1);
  }
  rig.StartPlayback(6.0);
  // Fills the ring before the first block plays; the loop also ends when RenderTracks has nothing
  // more to do.
  while (rig.engine->RenderTracks() && rig.engine->RenderedBlocks() < rig.engine->RingBlocks()) {
  }
  ASSERT_EQ(rig.engine->BeginMixdown(), 1);
  ASSERT_EQ(rig.engine->AddMixdownClip(0, path.string(), 0, 0, TimeOfFrame(10000, kRate)), 1);
  ASSERT_EQ(rig.engine->RunMixdown(true), 1);
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);

  long allocations = 0;
  for (int block = 0; block < 500; ++block) {
    WaitForWorkers(*rig.engine);
    // Sent outside the counted span, so an allocation made by the sending call itself is not held
    // against the block.
    if (block % 7 == 0) {
      tagMPEVENT now{};
      now.eStatus = MPCNTRL_CHNG;
      now.byPost1 = 7;
      now.byPost2 = 90;
      rig.engine->SendMidiEvent(&now, kSeqImmediateA);
    }
    sys::test::g_allocationCount.store(0);
    sys::test::g_countAllocations.store(true);
    const HRESULT result = rig.Block();
    // Counting stops before the assertion, since building a test message may allocate.
    sys::test::g_countAllocations.store(false);
    allocations += sys::test::g_allocationCount.load();
    ASSERT_EQ(result, S_OK) << block;
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(rig.engine->PlayedBlocks(), 500);
  EXPECT_FALSE(rig.engine->ModeFlags() & kModeMixdown) << "the audition ran to its end meanwhile";
  float level = 0;
  EXPECT_EQ(rig.engine->GetTrackPort(rig.TrackId(33), level), 1);
}

} // namespace
} // namespace audioengine::testing
