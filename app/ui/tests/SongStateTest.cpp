// The frame's song state: the note palette's lengths, Fast Rewind's target, the state
// messages that start and stop the position timer, and the posted player messages.
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/NotePalette.h"
#include "app/ui/TransportCommands.h"
#include "song/CVelmoDoc.h"

#include "app/ui/tests/TestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace app {
namespace {

using testing::App;

// These tests work on the parts behind the frame directly, with a bare document or none, and no
// window is shown. The palette cases turn a command into ticks; the transport cases go through a
// CommandDispatcher whose song comes from a callback, so a null song is easy to stage. The
// FrameSongState cases call HandleMessage as the message queue would and start the Qt application
// first, since a timer needs one. Where a callback refers to the document, the document is
// declared first so that it outlives its user.
TEST(NotePalette, CommandsGiveTheirLengths) {
  struct Case {
    std::uint16_t command;
    std::uint8_t gate;
    std::int32_t step;
    std::int32_t gateTicks;
  };
  // With 960 ticks to a quarter, the dot gives 960 * 3 / 2 = 1440 and the triplet 480 * 2 / 3 =
  // 320. The gate is a percentage of the step: 50 percent of 3840 is 1920.
  const Case cases[] = {
      {50253, 100, 1440, 1440},  // dotted quarter note
      {50265, 100, 320, 320},    // eighth note triplet
      {50250, 50, 3840, 1920},   // whole note at half gate
      {50262, 100, 60, 60},      // 64th note
      {50268, 100, 40, 40},      // 64th note triplet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A new state for each case, so that a dot or triplet from the case before cannot carry over
    // into the next length.
    NotePaletteState state;
    state.gatePercent = c.gate;
    ASSERT_TRUE(ApplyNoteCommand(state, c.command));
    const NotePaletteLength length = LengthOf(&state);
    EXPECT_EQ(length.stepTicks, c.step);
    EXPECT_EQ(length.gateTicks, c.gateTicks);
    EXPECT_EQ(length.velocity, 88);
    EXPECT_EQ(length.releaseVelocity, 64);
  }
  NotePaletteState state;
  // A rest is no note length, so the function reports the command as not its own.
  EXPECT_FALSE(ApplyNoteCommand(state, kRestCommand));
  // Without a palette the length falls back to a full quarter note. Its velocity is 100, not the
  // 88 that a palette state starts with.
  const NotePaletteLength none = LengthOf(nullptr);
  EXPECT_EQ(none.stepTicks, 960);
  EXPECT_EQ(none.gateTicks, 960);
  EXPECT_EQ(none.velocity, 100);
}

TEST(TransportCommands, FastRewindGoesToTheBarLineBefore) {
  song::CVelmoDoc doc;
  struct Case {
    std::int32_t from;
    std::int32_t to;
  };
  // The new song has measures of 3840 ticks. From exactly on a bar line the target is the line
  // before it, so 3840 gives 0, while one tick later gives 3840. Tick 0 has nothing before it and
  // stays.
  for (const Case c : {Case{3840, 0}, Case{3841, 3840}, Case{0, 0}, Case{7679, 3840}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(doc.MeasureToTick(FastRewindTarget(doc.TickToMeasure(c.from))), c.to);
  }
}

TEST(TransportCommands, DisabledWithoutASong) {
  CommandDispatcher dispatcher;
  // The song callback returns null, so each command has to ask for the song when it is queried or
  // run, and refuse.
  InstallTransportCommands(dispatcher, {[] { return nullptr; }, [] { return 0; }, {}});
  for (std::uint16_t command = 50010; command <= 50021; ++command) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(dispatcher.State(command).enabled);
    EXPECT_FALSE(dispatcher.Dispatch(command));
  }
}

TEST(TransportCommands, LoopAndMetronomeToggle) {
  song::CVelmoDoc doc;
  CommandDispatcher dispatcher;
  InstallTransportCommands(dispatcher, {[&] { return &doc; }, [] { return 0; }, {}});
  // The loop is set up switched off with its bounds in place; the command must turn it on and
  // leave both bounds alone.
  doc.SetLoop(0, 960, 3840);
  EXPECT_TRUE(dispatcher.Dispatch(50018));
  EXPECT_EQ(doc.Player().loop.on, 1);
  EXPECT_EQ(doc.Player().loop.start, 960);
  EXPECT_EQ(doc.Player().loop.end, 3840);
  // Compared with the mode before, so the test holds whichever mode a new song starts with.
  const std::uint32_t click = doc.Player().click.clickMode;
  EXPECT_TRUE(dispatcher.Dispatch(50019));
  EXPECT_NE(doc.Player().click.clickMode, click);
}

TEST(FrameSongState, TransportBitsRunThePositionTimer) {
  App();
  song::CVelmoDoc doc;
  FrameSongState state([&] { return &doc; });
  std::vector<std::uint32_t> codes;
  state.AddTransportListener([&](std::uint32_t code, std::intptr_t) { codes.push_back(code); });
  // Code 7 carries the transport bits and runs or stops the timer by the playing bit; code 8
  // carries a tick, here the back location. True means the message was one the state handles.
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 7, song::kPlaying));
  EXPECT_TRUE(state.PositionTimerRunning());
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 8, 1920));
  EXPECT_EQ(state.BackLocation(), 1920);
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 7, 0));
  EXPECT_FALSE(state.PositionTimerRunning());
  // Every code reaches the bars, and the stop's position update adds 8 and 9.
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{7, 8, 7, 8, 9}));
  // A message number the state does not know is turned down, which leaves it to other handlers.
  EXPECT_FALSE(state.HandleMessage(1300, 0, 0));
}

TEST(FrameSongState, PostedPlayerMessageIsFreedWithoutASong) {
  App();
  FrameSongState state([] { return nullptr; });
  // Ownership passes to the handler with the call, so `posted` must not be used or deleted
  // afterwards.
  auto* posted = new tagMPMSG{};
  // Freed by the handler; the sanitizer build reports a leak otherwise.
  EXPECT_TRUE(state.HandleMessage(kMsgPostedPlayerMessage, 0, reinterpret_cast<std::intptr_t>(posted)));
}

} // namespace
} // namespace app
