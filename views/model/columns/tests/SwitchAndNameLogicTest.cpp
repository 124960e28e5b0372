// The switch columns' clicks, folder clicks and copies, and the name column's edit.
#include "views/model/columns/NameLogic.h"
#include "views/model/columns/SwitchLogic.h"
#include "views/model/columns/TrackInfoFields.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using song::SongTrackInfo;

// Reads the stored field without going through SwitchLogic::IsOn, so the tests check the logic
// against the data and not against itself. Mute leaves the switch and shares the final return.
std::int32_t SwitchOf(const SongTrackInfo& info, TrackSwitch which) {
  switch (which) {
    case TrackSwitch::Record: return TrackRecordSwitch(info);
    case TrackSwitch::Solo: return info.solo;
    case TrackSwitch::Mute: break;
  }
  return info.mute;
}

// Reaches "on" by one click from a fresh info, which works because the switches start off. With
// `on` 0 nothing is clicked and the expectation checks that default.
SongTrackInfo WithSwitch(TrackSwitch which, std::int32_t on) {
  SongTrackInfo info;
  SwitchLogic logic(which);
  if (on) logic.Click(info);
  EXPECT_EQ(SwitchOf(info, which), on);
  return info;
}

TEST(SwitchLogic, EachSwitchHasItsCaptionLetterAndWord) {
  struct Case {
    TrackSwitch which;
    const char* caption;
    const char* letter;
  } cases[] = {{TrackSwitch::Record, "Rec", "R"}, {TrackSwitch::Solo, "Solo", "S"}, {TrackSwitch::Mute, "Mute", "M"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SwitchLogic logic(c.which);
    EXPECT_EQ(logic.Caption(), c.caption);
    EXPECT_TRUE(logic.BandFlag());
    EXPECT_TRUE(logic.FolderFlag());
    SongTrackInfo info;
    // The letter is shown while the switch is off, too; the state comes from IsOn and not from the
    // text.
    EXPECT_EQ(logic.GetText(info), c.letter);
    EXPECT_FALSE(logic.IsOn(info));
    EXPECT_TRUE(logic.Click(info));
    EXPECT_TRUE(logic.IsOn(info));
    EXPECT_EQ(SwitchOf(info, c.which), 1);
    // Only its own word changes.
    SongTrackInfo untouched;
    // Compares the other two switches with those of a fresh info, so a click that writes to the
    // wrong field is noticed.
    for (TrackSwitch other : {TrackSwitch::Record, TrackSwitch::Solo, TrackSwitch::Mute}) {
      if (other != c.which) {
        EXPECT_EQ(SwitchOf(info, other), SwitchOf(untouched, other));
      }
    }
    EXPECT_TRUE(logic.Click(info));
    EXPECT_FALSE(logic.IsOn(info));
    // The target starts off and the source is on, so the copy has to change something to pass.
    SongTrackInfo to;
    logic.CopyValue(WithSwitch(c.which, 1), to);
    EXPECT_TRUE(logic.IsOn(to));
  }
}

TEST(SwitchLogic, FolderClickTurnsAllOnWhenNoneIsOnElseAllOff) {
  struct Case {
    const char* name;
    // The tracks' switches as the folder is clicked. {0, 1, 0} has one on, so the click turns off
    // and the result is 0; {0, 0, 0} has none, so the result is 1.
    std::vector<std::int32_t> switches;
    std::int32_t result;
  } cases[] = {
      {"none on", {0, 0, 0}, 1},
      {"one on", {0, 1, 0}, 0},
      {"all on", {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SongTrackInfo> infos;
    for (std::int32_t on : c.switches) infos.push_back(WithSwitch(TrackSwitch::Solo, on));
    SwitchLogic logic(TrackSwitch::Solo);
    // Starts at the opposite of the expected value, so a FolderClick that leaves the result alone
    // cannot pass.
    SongTrackInfo result = WithSwitch(TrackSwitch::Solo, 1 - c.result);
    EXPECT_TRUE(logic.FolderClick(infos, result));
    EXPECT_EQ(result.solo, c.result);
    // The infos still hold their switches from before the click: a result of 0 means that at least
    // one was on.
    EXPECT_EQ(logic.AnyOn(infos), c.result == 0);
  }
}

TEST(NameLogic, EditStartsOverTheNameAndStoresTheText) {
  NameLogic logic;
  SongTrackInfo info;
  info.name = "Piano";
  EditStart start;
  // Set beforehand to show that StartEdit clears it: a name is plain text and must not get a spin
  // control left over from another column's edit.
  start.spin = true;
  ASSERT_TRUE(logic.StartEdit(info, start));
  EXPECT_EQ(start.text, "Piano");
  EXPECT_FALSE(start.spin);
  logic.CommitEdit(info, "Strings");
  EXPECT_EQ(logic.GetText(info), "Strings");
  SongTrackInfo to;
  logic.CopyValue(info, to);
  EXPECT_EQ(to.name, "Strings");
}

} // namespace
} // namespace views
