// Importing audio files as blocks.
#include "views/model/AudioImport.h"

#include "views/model/tests/SongBlocks.h"

namespace views::test {
namespace {

using song::Position;

// Tracks 1 to 3; track 2 has a block. A file's length is 2 s unless its name says "broken".
class AudioImportTest : public ::testing::Test, protected SongBlocks {
 protected:
  AudioImportTest() : SongBlocks(doc) {}
  void SetUp() override {
    MakeTracks(doc, 3);
    AddBlock(2, 0, 960, {});
  }
  std::vector<std::uint32_t> Import(const std::vector<std::wstring>& paths, song::Position track) {
    return ImportAudioFiles(doc, paths, 1920, track, [](const std::filesystem::path& path) {
      return path.stem() == "broken" ? std::int64_t{-1} : std::int64_t{20'000'000};
    });
  }
  std::int32_t Kind(int index) {
    song::SongTrackInfo info;
    doc.GetTrackInfo(Track(index), info);
    return info.kind;
  }

  song::CVelmoDoc doc;
};

TEST_F(AudioImportTest, ThreeFilesFromAnEmptyMidiTrack) {
  doc.SetCurrentTrack(Track(1));
  EXPECT_TRUE(Import({L"/a/one.wav", L"/a/two.wav", L"/a/three.wav"}, nullptr).empty());
  // At 120 beats a minute two seconds are 3840 ticks. Track 1 became audio, track 2 has a
  // block, track 3 took the second file, and a new track after track 1 the third.
  EXPECT_EQ(Blocks(), "1:1920-5760/1 2:1920-5760/1 3:0-960/0 4:1920-5760/1");
  EXPECT_EQ(Kind(1), song::kTrackKindAudio);
  EXPECT_EQ(Kind(2), song::kTrackKindAudio) << "the new track";
  EXPECT_EQ(doc.BlockSelection().size(), 3u) << "only the imported blocks";
  EXPECT_EQ(StepName(), kImportAudioStep);
  EXPECT_EQ(doc.UndoStepCount(), 1u);
  song::SongBlockInfo info;
  doc.GetBlockInfo(Track(1), FirstBlock(1), info);
  EXPECT_EQ(info.name, "one");
}

TEST_F(AudioImportTest, WhenEveryFollowingTrackHasBlocksEachFurtherFileGetsANewTrack) {
  Edit([&] {
    song::SongTrackInfo info;
    doc.GetTrackInfo(Track(1), info);
    info.kind = song::kTrackKindAudio;
    doc.SetTrackInfo(Track(1), info, false);
  });
  AddBlock(1, 0, 960, {});
  AddBlock(3, 0, 960, {});
  doc.SetCurrentTrack(Track(1));
  EXPECT_TRUE(Import({L"/a/one.wav", L"/a/two.wav", L"/a/three.wav"}, nullptr).empty());
  EXPECT_EQ(doc.GetTrackCount(), 6u) << "two new tracks";
  EXPECT_EQ(doc.GetTrackBlockCount(Track(1)), 2u) << "the first file on the audio track";
  EXPECT_EQ(Kind(2), song::kTrackKindAudio);
  EXPECT_EQ(Kind(3), song::kTrackKindAudio);
}

TEST_F(AudioImportTest, AnUnreadableFileIsReportedAfterTheOthers) {
  const std::vector<std::uint32_t> prompts =
      Import({L"/a/one.wav", L"/a/broken.wav", L"/a/three.wav"}, Track(3));
  EXPECT_EQ(prompts, std::vector<std::uint32_t>{kPromptInvalidFormat});
  EXPECT_EQ(doc.BlockSelection().size(), 2u);
}

} // namespace
} // namespace views::test
