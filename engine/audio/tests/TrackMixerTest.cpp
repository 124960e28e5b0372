// The track mixer and the click clip on their own.
#include "engine/audio/CAudioTrackMixer.h"
#include "engine/audio/CClickWaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace audioengine {
namespace {

audiofiles::FixedPlaybackContext g_context;

TEST(ClickWaveFile, TablesHaveTheirLengthsAndSilentTails) {
  const auto high = ClickTable(true);
  const auto low = ClickTable(false);
  ASSERT_EQ(high.size(), 1632u);
  ASSERT_EQ(low.size(), 1729u);
  for (std::size_t i = high.size() - 30; i < high.size(); ++i) EXPECT_EQ(high[i], 0);
  for (std::size_t i = low.size() - 32; i < low.size(); ++i) EXPECT_EQ(low[i], 0);
  int highPeak = 0, lowPeak = 0;
  // The sample is widened to int first, so -32768 has the magnitude 32768, which is why the check
  // below accepts more than 32767.
  for (auto s : high) highPeak = std::max(highPeak, std::abs(int{s}));
  for (auto s : low) lowPeak = std::max(lowPeak, std::abs(int{s}));
  EXPECT_GE(highPeak, 32767);
  EXPECT_NEAR(double(lowPeak) / highPeak, 0.55, 0.05);
}

TEST(ClickWaveFile, ReadsAndSeeksStayInsideTheTable) {
  CClickWaveFile click(g_context, 44100, 1024, 2, 0);
  ASSERT_TRUE(click.Open(kClickLow));
  EXPECT_FALSE(click.Open(kClickLow)) << "already open";
  EXPECT_EQ(click.Length(), 1729);
  EXPECT_FALSE(click.Converting()) << "44100 Hz needs no converter";
  // Seeks and reads count bytes while Length and Position count samples: 200 bytes before the end
  // leaves 100 samples, at position 1629.
  ASSERT_TRUE(click.Seek(-200, audiofiles::SeekOrigin::End));
  std::vector<std::int16_t> buffer(101, 7);
  // Starts at a value no read here would give, to show that a refused read sets it to 0.
  std::size_t read = 99;
  // The buffer has room for all 202 bytes, so the refusal comes from the table's end. A request
  // that is too long is refused whole, not shortened.
  EXPECT_FALSE(click.ReadData(buffer.data(), 202, read)) << "101 of the last 100 samples";
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(buffer[0], 7) << "nothing copied";
  EXPECT_TRUE(click.ReadData(buffer.data(), 200, read));
  EXPECT_EQ(read, 200u);
  // 1729 samples are 3458 bytes. That offset is still accepted, and 3460 is the first even one
  // that is not.
  EXPECT_TRUE(click.Seek(1729 * 2, audiofiles::SeekOrigin::Begin)) << "the end itself";
  EXPECT_FALSE(click.Seek(1730 * 2, audiofiles::SeekOrigin::Begin));
  EXPECT_EQ(click.Position(), 1729) << "a refused seek changes nothing";
  EXPECT_FALSE(click.Seek(-2, audiofiles::SeekOrigin::Begin));

  CClickWaveFile other(g_context, 48000, 1024, 2, 0);
  ASSERT_TRUE(other.Open("anything"));
  EXPECT_EQ(other.Length(), 1729) << "any other name is the low click";
  EXPECT_TRUE(other.Converting()) << "48000 Hz converts from 44100";
}

class MixerTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRing = 64;
  std::vector<std::uint8_t> work1 = std::vector<std::uint8_t>(kRing * 80);
  std::vector<std::uint8_t> work2 = std::vector<std::uint8_t>(kRing * 80);
  std::vector<float> out[4];
  AudioChannelRecord records[4];

  MixerTest() {
    for (int i = 0; i < 4; ++i) {
      out[i].assign(8, 0.0f);
      // The records point into the vectors' storage, so tests may overwrite the samples but must
      // not resize the vectors.
      records[i].buffer = out[i].data();
    }
  }
  // All mixers made here share the fixture's two work buffers and hold plain pointers to them, so
  // they must not outlive the fixture.
  std::unique_ptr<CAudioTrackMixer> Make(std::uint32_t output, std::uint32_t channels) {
    auto mixer = std::make_unique<CAudioTrackMixer>(g_context, 44100, kRing, 1, output, channels, 0, work1.data(),
                                                    work2.data());
    EXPECT_EQ(mixer->AllocBuffers(kRing), 0);
    return mixer;
  }
};

TEST_F(MixerTest, StereoPairFollowsTheOutputIndex) {
  // Either index of the pair 2 and 3 must be accepted when four outputs exist.
  for (std::uint32_t index : {2u, 3u}) {
    auto mixer = Make(index, 2);
    for (auto& o : out) std::fill(o.begin(), o.end(), 0.0f);
    ASSERT_EQ(mixer->MixToOutput(records, 4, 0, 8), 1) << index;
    // The ring is silent: mixing zeros leaves zeros, but the refusal cases below need a pair.
  }
  auto mixer = Make(3, 2);
  EXPECT_EQ(mixer->MixToOutput(records, 3, 0, 8), 0) << "index 3 not below 3 outputs";
  // Offset 57 plus 8 frames reaches 65, past the ring's 64; the offset 56 used below ends exactly
  // at 64.
  EXPECT_EQ(mixer->MixToOutput(records, 4, kRing - 7, 8), 0) << "one beyond the ring";
  auto edge = Make(3, 2);
  EXPECT_EQ(edge->MixToOutput(records, 4, kRing - 8, 8), 1);
  auto lonely = Make(2, 2);
  EXPECT_EQ(lonely->MixToOutput(records, 3, 0, 8), 0) << "the pair's right channel is missing";
}

// Times are in units of 100 ns: at 44100 Hz the start 2268 is 10 frames, and the source end 370068
// is 1632 frames, the length of the high click's table.
TEST_F(MixerTest, ClickClipIsRenderedAtItsStartThenDeletedAndLevelIsTheFirstSample) {
  auto mixer = Make(0, 2);
  // A click 10 frames into the first render window.
  ASSERT_EQ(mixer->AddClip(5, kClickHigh, 2268, 0, 370068, 0, 0), 1);
  ASSERT_EQ(mixer->ClipCount(), 1u);
  const auto table = ClickTable(true);
  std::size_t rendered = 0;
  std::int64_t position = 0;
  // The limit of 4000 frames ends the loop if the clip is never deleted. Each pass renders to ring
  // offset 0 again, and only the song position moves on.
  while (mixer->ClipCount() == 1 && rendered < 4000) {
    ASSERT_EQ(mixer->Render(0, 32, position), 1);
    for (std::uint32_t i = 0; i < 32; ++i) {
      const std::int64_t frame = position + i - 10;
      // Outside the click's 1632 frames the buffer must hold exact silence, which also shows that
      // each render clears what the previous pass left at the same offset.
      const float expected = frame >= 0 && frame < 1632 ? table[frame] / 32768.0f * 0.70794576f : 0.0f;
      ASSERT_FLOAT_EQ(mixer->Buffer(0)[i], expected) << position + i;
      ASSERT_FLOAT_EQ(mixer->Buffer(1)[i], expected);
    }
    position += 32;
    rendered += 32;
  }
  EXPECT_EQ(mixer->ClipCount(), 0u) << "the click is deleted by the render it ends in";
  // The click ends at frame 1642, and rounding up to whole windows of 32 gives 52 windows, or 1664
  // frames.
  EXPECT_EQ(position, (1632 + 10 + 31) / 32 * 32);
  EXPECT_EQ(mixer->RemoveClip(99), 1) << "an id never added";

  // Level: the magnitude of the first channel-0 sample of the slice, not a peak.
  mixer->AddClip(6, kClickHigh, 0, 0, 370068, 0, 0);
  mixer->Render(0, 32, 0);
  // The second render fills the other half of the ring, so the slice mixed next, frames 20 to 27,
  // lies in rendered audio.
  mixer->Render(32, 32, 32);
  ASSERT_EQ(mixer->MixToOutput(records, 4, 20, 8), 1);
  EXPECT_FLOAT_EQ(mixer->GetLevel(), std::fabs(mixer->Buffer(0)[20]));
  EXPECT_FLOAT_EQ(out[0][0], mixer->Buffer(0)[20]);
  // Output frame 7 comes from ring frame 20 + 7 = 27.
  EXPECT_FLOAT_EQ(out[1][7], mixer->Buffer(1)[27]);
}

TEST_F(MixerTest, ChannelCountChangeKeepsOrAddsTheSecondBuffer) {
  auto mixer = Make(0, 1);
  EXPECT_EQ(mixer->Buffer(1), nullptr);
  EXPECT_EQ(mixer->SetChannelCount(2), 1);
  ASSERT_NE(mixer->Buffer(1), nullptr);
  EXPECT_EQ(mixer->SetChannelCount(1), 1);
  // Since the buffer outlives the change, a non-null second buffer does not prove that the mixer
  // is in stereo.
  EXPECT_NE(mixer->Buffer(1), nullptr) << "2 to 1 keeps the buffer";
}

} // namespace
} // namespace audioengine
