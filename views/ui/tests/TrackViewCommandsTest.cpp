// The frame's commands that reach the track view through ITrackViews.
#include "views/ui/TrackViewCommands.h"

#include "views/ui/tests/TrackViewFixture.h"

namespace views::test {
namespace {

using TrackViewCommandsTest = TrackViewFixture;

// Sends command numbers through TrackViewCommands and reads the effect from the pane, the view,
// the song or the fake frame. RunCommand acts, while UpdateCommand reports through two flags
// whether a command is enabled and checked. The tests preset these flags to the opposite of what
// matters most, so that an answer left unwritten shows up as a failure.
TEST_F(TrackViewCommandsTest, ZoomCommandsStepTheirZoom) {
  TrackViewCommands commands(*view, &frame);
  struct Case {
    std::uint16_t command;
    std::uint16_t zoomX;
    std::uint8_t zoomY;
  };
  // From 64 and 8; each case starts where the one before ended.
  const Case cases[] = {{kCmdHorizontalZoomIn, 48, 8},  {kCmdHorizontalZoomOut, 64, 8},
                        {kCmdZoomXGrowButton, 80, 8},   {kCmdZoomXShrinkButton, 64, 8},
                        {kCmdVerticalZoomIn, 64, 9},    {kCmdVerticalZoomOut, 64, 8},
                        {kCmdZoomYGrowButton, 64, 9},   {kCmdZoomYShrinkButton, 64, 8}};
  for (const Case& c : cases) {
    commands.RunCommand(c.command);
    EXPECT_EQ(Pane().TicksPerPixel(), c.zoomX) << c.command;
    EXPECT_EQ(view->Rows().RowZoom(), c.zoomY) << c.command;
  }
}

TEST_F(TrackViewCommandsTest, ScrollCommandsSetTheSwitches) {
  TrackViewCommands commands(*view, &frame);
  commands.RunCommand(kCmdScrollOff);
  EXPECT_TRUE(Pane().ScrollLock());
  commands.RunCommand(kCmdPlayScrollOn);
  // Following the playback also lifts the lock that the command before had set.
  EXPECT_FALSE(Pane().ScrollLock());
  EXPECT_TRUE(Pane().FollowPlayback());
  EXPECT_TRUE(frame.follow) << "the application's switch follows";
  commands.RunCommand(kCmdPlayScrollOff);
  EXPECT_FALSE(Pane().FollowPlayback());
  EXPECT_FALSE(frame.follow);
}

TEST_F(TrackViewCommandsTest, ToolCommandsChooseAndCheckTheirTool) {
  TrackViewCommands commands(*view, &frame);
  // Counts through the tool commands by number, so the loop relies on them being consecutive from
  // kCmdArrow to kCmdAudition.
  for (std::uint16_t command = kCmdArrow; command <= kCmdAudition; ++command) {
    commands.RunCommand(command);
    for (std::uint16_t other = kCmdArrow; other <= kCmdAudition; ++other) {
      // Preset to true, so each tool that is not chosen has to be unchecked explicitly.
      bool enabled = false, checked = true;
      commands.UpdateCommand(other, enabled, checked);
      EXPECT_TRUE(enabled);
      EXPECT_EQ(checked, other == command) << command << " " << other;
    }
  }
}

TEST_F(TrackViewCommandsTest, CommandsOfOtherPartsOfTheViewsAreDisabled) {
  TrackViewCommands commands(*view, &frame);
  for (std::uint16_t command : {std::uint16_t{33119}, std::uint16_t{32772}, std::uint16_t{32785}}) {
    bool enabled = true, checked = true;
    commands.UpdateCommand(command, enabled, checked);
    EXPECT_FALSE(enabled) << command;
    EXPECT_FALSE(checked) << command;
  }
}

TEST_F(TrackViewCommandsTest, BlockCommandsAreEnabledWhenTheyApplyAndAct) {
  TrackViewCommands commands(*view, &frame);
  auto enabled = [&](std::uint16_t command) {
    bool on = false, checked = false;
    commands.UpdateCommand(command, on, checked);
    return on;
  };
  EXPECT_FALSE(enabled(kCmdUnmixBlock)) << "nothing selected";
  EXPECT_FALSE(enabled(kCmdMixBlock));
  EXPECT_FALSE(enabled(kCmdConvertToNormalBlock));
  EXPECT_TRUE(enabled(kCmdCreateLinkBlock)) << "like Cut";

  song::Position block = nullptr;
  Edit([&] { block = InsertBlock(2, 0, 1920, 0x00123456); });
  doc.SelectBlock(Track(2), block);
  EXPECT_TRUE(enabled(kCmdUnmixBlock)) << "a selected block on a MIDI track";
  EXPECT_TRUE(enabled(kCmdMixBlock));
  EXPECT_FALSE(enabled(kCmdConvertToNormalBlock)) << "not a link block";

  commands.RunCommand(kCmdCreateLinkBlock);
  ASSERT_EQ(doc.GetTrack(Track(2))->Blocks().GetCount(), 2u) << "the link behind its target";
  const song::Position link = doc.GetTrack(Track(2))->Blocks().GetTailPosition();
  // Creating the link leaves the selection open, so it is set to the link alone before the
  // conversion is checked.
  doc.ClearBlockSelection();
  doc.SelectBlock(Track(2), link);
  EXPECT_TRUE(enabled(kCmdConvertToNormalBlock)) << "a selected link block";
  commands.RunCommand(kCmdConvertToNormalBlock);
  song::SongBlockInfo info;
  // The link is converted in place: its position still finds the block, now of the normal kind,
  // and the command no longer applies to it.
  ASSERT_TRUE(doc.GetBlockInfo(Track(2), link, info));
  EXPECT_EQ(info.kind, song::kBlockKindNormal);
  EXPECT_FALSE(enabled(kCmdConvertToNormalBlock));
}

TEST_F(TrackViewCommandsTest, GridAndCursorComeFromThePane) {
  TrackViewCommands commands(*view, &frame);
  view->SetGrid(2);  // quarter notes
  EXPECT_EQ(commands.GridCode(), 2u);
  EXPECT_EQ(commands.GridTicks(0), 960);
  // 1500 lies between 960 and 1920 and goes to the nearer 1920; rounding down would give 960.
  EXPECT_EQ(commands.SnapToGrid(1500), 1920);
  commands.SetPlayCursor(3840);
  // 3840 ticks at 64 ticks a pixel are 60 pixels.
  EXPECT_EQ(Pane().TimeLine().PositionX(), 60);
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  EXPECT_TRUE(commands.PostPlayerMessage(message)) << "through the view's own player client";
}

} // namespace
} // namespace views::test
