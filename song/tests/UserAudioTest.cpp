#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace song {
namespace {

class BlockLog : public ISongObserver {
 public:
  void OnSongMessage(const tagMPMSG& m) override {
    if (m.eType == MPDATA_BLOCK && m.dwFlags == 0x10020) ++blocksChanged;
  }
  int blocksChanged = 0;
};

// Track 1 made an audio track with one block at 1920 holding a clip of 0 to 2 s at 10.
struct AudioSong : ::testing::Test {
  CVelmoDoc doc;
  Position track = nullptr;
  Position block = nullptr;

  void SetUp() override {
    ASSERT_TRUE(doc.BeginUndo("Setup"));
    track = doc.FindTrackPosition(1);
    SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(track, info));
    info.kind = kTrackKindAudio;
    track = doc.SetTrackInfo(track, info, false);
    ASSERT_NE(track, nullptr);
    SongBlockInfo blockInfo;
    blockInfo.start = 1920;
    blockInfo.end = 3840;
    block = doc.InsertBlock(track, blockInfo, true, 0);
    ASSERT_NE(block, nullptr);
    std::wstring path = L"/takes/a.wav";
    SongWaveRecord wave{path.data(), 0, 20'000'000};
    SongEventData data;
    data.type = MPWAVE;
    data.time = 10;
    data.longData = reinterpret_cast<std::uint8_t*>(&wave);
    data.longSize = sizeof wave;
    ASSERT_NE(doc.InsertEvent(track, block, data, true, 0), nullptr);
    doc.EndUndo(true);
  }
  const CBlock& Block() { return *doc.GetBlock(track, block); }
  const SongWaveRecord& Clip() {
    return *Block().Events().GetAt(Block().Events().GetHeadPosition())->Wave();
  }
};

TEST_F(AudioSong, AudioTracksWithWaveDataAreFoundByTheirIndex) {
  ASSERT_EQ(doc.GetTrack(track)->Info().kind, kTrackKindAudio);
  EXPECT_TRUE(doc.HasUserAudioTrack(false, false)) << "any audio track";
  EXPECT_TRUE(doc.HasUserAudioTrack(false, true)) << "index 1 is outside the user indexes";
  EXPECT_FALSE(doc.HasUserAudioTrack(true, false)) << "no track of index 65 to 80";
  CVelmoDoc empty;
  EXPECT_FALSE(empty.HasUserAudioTrack(false, false));
}

TEST_F(AudioSong, StretchScalesClipEndsAndFitsTheirBlocks) {
  BlockLog log;
  doc.AddObserver(&log);
  bool changed = false;
  doc.StretchUserAudio(2.0, &changed);
  EXPECT_FALSE(changed) << "at 100 percent with nothing stretched yet nothing happens";
  EXPECT_EQ(Clip().clipEnd, 20'000'000);

  doc.SetTempoMode(TempoMode::Scaled);
  doc.SetTempo(50, true);
  ASSERT_NE(doc.GetTempo(true), 100u);
  doc.StretchUserAudio(2.0, &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Clip().clipEnd, 40'000'000);
  EXPECT_EQ(Block().Info().end,
            doc.RefTimeToTick(doc.TickToRefTime(1920 + 10) + 40'000'000));
  EXPECT_EQ(log.blocksChanged, 1);

  // Once stretched, going back to 100 percent stretches back; the clip then lasts as many
  // ticks as before, so its block keeps its end and nothing is broadcast.
  const std::int32_t end = Block().Info().end;
  doc.SetTempo(100, true);
  doc.StretchUserAudio(0.5, nullptr);
  EXPECT_EQ(Clip().clipEnd, 20'000'000);
  EXPECT_EQ(Block().Info().end, end);
  EXPECT_EQ(log.blocksChanged, 1);
  doc.RemoveObserver(&log);
}

} // namespace
} // namespace song
