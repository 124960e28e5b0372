// The audition tool on a shown song window with a fake transport.
#include "views/ui/PickTool.h"
#include "views/ui/tests/BlockPaneTestSupport.h"

namespace views::test {
namespace {

using song::Position;

constexpr int kAudition = 5;

// Logs the three calls into one list, so a test can check their order as well as their number.
struct FakeTransport final : IAuditionTransport {
  void Locate(std::int32_t tick) override { calls.push_back("locate " + std::to_string(tick)); }
  void Play() override { calls.push_back("play"); }
  void Stop() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

class AuditionTest : public BlockPaneFixture {
 protected:
  std::uint32_t Mute(int track, Position block) { return doc.GetBlock(Track(track), block)->Info().mute; }
  std::int32_t TrackMute(int track) {
    song::SongTrackInfo info;
    doc.GetTrackInfo(Track(track), info);
    return info.mute;
  }
  FakeTransport transport;
};

TEST_F(AuditionTest, OnlyTheSelectedBlocksPlayUntilTheNextClick) {
  const Position other = Block(1, 0, 3840);
  const Position mutedBefore = Block(1, 3840, 7680);
  const Position played = Block(2, 0, 3840);
  // Sets up one muted track and one muted block before the history is cleared, so the step count
  // at the end covers the audition alone.
  Edit([&] {
    song::SongTrackInfo info;
    doc.GetTrackInfo(Track(2), info);
    info.mute = 1;
    doc.SetTrackInfo(Track(2), info, false);
    doc.SetBlockMute(Track(1), mutedBefore, 1);
  });
  doc.ClearUndoHistory();
  doc.SelectBlock(Track(2), played);
  Pane().SetAuditionTransport(&transport);
  Use(kAudition);
  Click(At(2, 1920));
  EXPECT_EQ(transport.calls, (std::vector<std::string>{"locate 1920", "play"}));
  // The audition mutes the block that is not selected, while the selected one stays audible.
  EXPECT_EQ(Mute(1, other), 1u);
  EXPECT_EQ(Mute(1, mutedBefore), 1u);
  EXPECT_EQ(Mute(2, played), 0u);
  EXPECT_EQ(TrackMute(2), 0) << "the selected block's muted track plays";
  // The right click adds a locate without another play: three calls so far, and the stop below
  // makes four.
  QTest::mouseClick(&Pane(), Qt::RightButton, {}, At(1, 600));
  EXPECT_EQ(transport.calls.back(), "locate 1920") << "a right click starts again";
  QTest::mouseClick(&Pane(), Qt::LeftButton, {}, At(1, 600));
  Settle();
  EXPECT_EQ(transport.calls.back(), "stop");
  EXPECT_EQ(transport.calls.size(), 4u);
  // Ending clears the mute of all three blocks, including mutedBefore, which was muted at the
  // start; the track's mute goes back to 1.
  for (const auto& [track, block] : {std::pair{1, other}, std::pair{1, mutedBefore}, std::pair{2, played}})
    EXPECT_EQ(Mute(track, block), 0u);
  EXPECT_EQ(TrackMute(2), 1) << "muted again";
  EXPECT_EQ(doc.UndoStepCount(), 0u);
  EXPECT_TRUE(doc.IsBlockSelected(played)) << "the selection stays";
}

TEST_F(AuditionTest, ClosingTheWindowEndsTheAudition) {
  const Position block = Block(1, 0, 3840);
  const Position other = Block(2, 0, 3840);
  doc.SelectBlock(Track(1), block);
  Pane().SetAuditionTransport(&transport);
  Use(kAudition);
  Click(At(1, 960));
  ASSERT_EQ(Mute(2, other), 1u);
  // Destroying the window must stop the transport and lift the mutes, because the document lives
  // on and would keep them.
  view.reset();
  EXPECT_EQ(transport.calls.back(), "stop");
  EXPECT_EQ(Mute(2, other), 0u);
}

TEST_F(AuditionTest, AClickBesideTheBlocksPlaysNothing) {
  Block(1, 0, 960);
  Pane().SetAuditionTransport(&transport);
  Use(kAudition);
  // Track 3 has no block and nothing was selected, so not even a locate is sent.
  Click(At(3, 1920));
  EXPECT_TRUE(transport.calls.empty());
}

} // namespace
} // namespace views::test
