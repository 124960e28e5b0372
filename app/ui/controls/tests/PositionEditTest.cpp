// The position edit group on a real song's player: typing and spinning measure, beat and tick
// fields of a dialog, in 4/4 and across a 3/4 measure, and the group that connects its own
// client to the current song.
#include "app/ui/controls/tests/MasterEvents.h"
#include "pluginhost/CPluginManager.h"
#include "views/ui/controls/CPlayerPositionGroup.h"
#include "widgets/UpDownControl.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace app {
namespace {

using song::test::EventBuilder;
using views::CPlayerPositionGroup;

/// A song in 4/4 with measure `threeFour` (when not 0) in 3/4 and 4/4 again after it.
void SetMeters(song::CVelmoDoc& doc, std::int32_t threeFour) {
  // The third Meter argument is the power of two of the note value, so 4, 2 means 4/4 and 3, 2
  // means 3/4.
  std::vector<EventBuilder> events{EventBuilder::Tempo(0, 500000), EventBuilder::Meter(0, 4, 2)};
  if (threeFour > 0) {
    // With 960 ticks to a beat, a 4/4 measure has 3840 ticks and a 3/4 measure 2880. The measures
    // before threeFour are all in 4/4, so measure 5 starts at 4 * 3840 = 15360 and 4/4 returns at
    // 15360 + 2880 = 18240.
    const std::int32_t start = (threeFour - 1) * 3840;
    events.push_back(EventBuilder::Meter(start, 3, 2));
    events.push_back(EventBuilder::Meter(start + 2880, 4, 2));
  }
  testing::SetMasterEvents(doc, std::move(events));
}

/// A dialog with one position's fields: edits 1001-1003 and spins 1011-1013.
struct PositionDialog {
  // The dialog is the Qt parent of the six widgets and deletes them with itself, so the raw
  // pointers in the arrays are valid as long as this struct lives.
  QDialog dialog;
  std::array<QLineEdit*, 3> edits{};
  std::array<UpDownControl*, 3> spins{};
  // Each pair is edit id, then spin id, in the order measure, beat, tick. The `field` numbers of
  // the test cases index this same order.
  static constexpr PositionItems kItems[3] = {{1001, 1011}, {1002, 1012}, {1003, 1013}};

  PositionDialog() {
    for (int i = 0; i < 3; ++i) {
      edits[i] = new QLineEdit(&dialog);
      // AddPosition gets just the dialog and the ids, so the object names must be set before it is
      // called.
      edits[i]->setObjectName(QString::number(kItems[i].edit));
      spins[i] = new UpDownControl(&dialog);
      spins[i]->setObjectName(QString::number(kItems[i].spin));
    }
  }
  QString Shown() const { return edits[0]->text() + ":" + edits[1]->text() + ":" + edits[2]->text(); }
};

struct SongPlayer {
  // The document is declared before the player that takes its address, so it is built first and
  // destroyed last.
  song::CVelmoDoc doc;
  pluginhost::CPluginManager player{&doc, 0};
  explicit SongPlayer(std::int32_t threeFour = 0) { SetMeters(doc, threeFour); }
};

// Measures and beats count from 1 and ticks from 0. In 4/4, 3:2:120 is 2 * 3840 + 960 + 120 =
// 8760.
std::int32_t TickOf(song::CVelmoDoc& doc, std::int32_t measure, std::int32_t beat, std::int32_t tick) {
  return doc.MeasureToTick({measure, beat, tick});
}

TEST(CPositionEditGroup, TypingAFieldAppliesItsNumber) {
  struct Case {
    const char* what;
    std::int32_t threeFour;  // the 3/4 measure, 0 for none
    song::MusicalPosition from;
    int field;
    const char* typed;
    song::MusicalPosition to;
  };
  const Case cases[] = {
      {"measure 12", 0, {3, 2, 120}, 0, "12", {12, 2, 120}},
      {"beat 4 in a 3/4 measure falls back to 1", 5, {2, 4, 0}, 0, "5", {5, 1, 0}},
      {"measure 0 is the song start", 0, {3, 2, 120}, 0, "0", {1, 1, 0}},
      {"a cleared measure is the song start", 0, {3, 2, 120}, 0, "", {1, 1, 0}},
      {"measure 10000 is cut to 9999", 0, {3, 2, 120}, 0, "10000", {9999, 1, 0}},
      {"beat 3", 0, {3, 2, 120}, 1, "3", {3, 3, 120}},
      {"beat 0 is beat 1", 0, {3, 2, 120}, 1, "0", {3, 1, 120}},
      {"tick 480", 0, {3, 2, 120}, 2, "480", {3, 2, 480}},
      {"ticks past the beat count on", 0, {3, 2, 0}, 2, "1000", {3, 3, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongPlayer song(c.threeFour);
    PositionDialog dialog;
    // The group is declared after the song and the dialog, so it is destroyed before the objects
    // it refers to.
    CPlayerPositionGroup group([&song] { return &song.player; });
    const std::int32_t from = TickOf(song.doc, c.from.measure, c.from.beat, c.from.tick);
    ASSERT_EQ(group.AddPosition(&dialog.dialog, from, PositionDialog::kItems), 1);
    // setText emits textChanged but not textEdited, so this stands for typing without sending key
    // events.
    dialog.edits[c.field]->setText(c.typed);
    // Positions are compared as ticks, with the expected value taken from the same document's
    // meter map. For "12" typed over 3:2:120 both sides are 11 * 3840 + 960 + 120 = 43320.
    EXPECT_EQ(group.GetPosition(0), TickOf(song.doc, c.to.measure, c.to.beat, c.to.tick));
    EXPECT_EQ(dialog.edits[c.field]->text(), c.typed) << "the field shows what was typed";
  }
}

TEST(CPositionEditGroup, SpinningAFieldRewritesAllThree) {
  struct Case {
    const char* what;
    song::MusicalPosition from;
    int field;
    // The sign is that of the control's step, not of the position: -1 makes the position larger.
    int delta;  // -1 the up arrow, +1 the down arrow
    song::MusicalPosition to;
    const char* shown;
  };
  const Case cases[] = {
      {"measure up", {4, 3, 60}, 0, -1, {5, 3, 60}, "0005:03:060"},
      {"beat down at the song start stays", {1, 1, 0}, 1, +1, {1, 1, 0}, "0001:01:000"},
      {"beat down from 5:1 is the last beat of measure 4", {5, 1, 0}, 1, +1, {4, 4, 0}, "0004:04:000"},
      {"beat up past the measure counts on", {4, 4, 0}, 1, -1, {5, 1, 0}, "0005:01:000"},
      {"tick down at 0 is refused", {1, 1, 0}, 2, +1, {1, 1, 0}, "0001:01:000"},
      {"tick up from 0", {1, 1, 0}, 2, -1, {1, 1, 1}, "0001:01:001"},
      {"tick down over a beat line", {2, 2, 0}, 2, +1, {2, 1, 959}, "0002:01:959"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongPlayer song;
    PositionDialog dialog;
    CPlayerPositionGroup group([&song] { return &song.player; });
    ASSERT_EQ(group.AddPosition(&dialog.dialog, TickOf(song.doc, c.from.measure, c.from.beat, c.from.tick),
                                PositionDialog::kItems),
              1);
    dialog.spins[c.field]->Step(c.delta);
    EXPECT_EQ(group.GetPosition(0), TickOf(song.doc, c.to.measure, c.to.beat, c.to.tick));
    // A spin rewrites the fields padded to 4, 2 and 3 digits, unlike typing, which leaves the
    // typed text as it is.
    EXPECT_EQ(dialog.Shown(), c.shown);
  }
}

TEST(CPositionEditGroup, TheArrowButtonsAndTheGroupOperations) {
  SongPlayer song;
  PositionDialog dialog;
  CPlayerPositionGroup group([&song] { return &song.player; });
  ASSERT_EQ(group.AddPosition(&dialog.dialog, 3840, PositionDialog::kItems), 1);
  EXPECT_EQ(dialog.Shown(), "0002:01:000");
  // The dialog is shown first so that the arrow button is visible when the mouse event reaches it.
  dialog.dialog.show();
  QTest::mouseClick(dialog.spins[0]->findChild<QWidget*>("up"), Qt::LeftButton);
  EXPECT_EQ(dialog.Shown(), "0003:01:000");
  // A negative tick is raised to 0, the song start, and the fields follow.
  group.SetPosition(0, -5);
  EXPECT_EQ(group.GetPosition(0), 0);
  EXPECT_EQ(dialog.Shown(), "0001:01:000");
  EXPECT_EQ(group.GetPosition(1), 0) << "no second position";
  group.EnableGroup(0, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(dialog.edits[i]->isEnabled());
    EXPECT_FALSE(dialog.spins[i]->isEnabled());
  }
  // A dialog without the items leaves them unbound but still takes the position.
  QDialog bare;
  // The result is 1 for the second position as well, so it tells that a position was added and is
  // neither an index nor a running count. The new position gets index 1.
  ASSERT_EQ(group.AddPosition(&bare, 960, PositionDialog::kItems), 1);
  EXPECT_EQ(group.GetPosition(1), 960);
}

TEST(CPlayerPositionGroup, WithoutASongNoPositionIsAdded) {
  SongPlayer song;
  PositionDialog dialog;
  pluginhost::CPluginManager* player = nullptr;
  // The lambda captures the pointer variable by reference, so a later assignment to `player` is
  // seen the next time the group asks for it.
  CPlayerPositionGroup group([&player] { return player; });
  EXPECT_EQ(group.AddPosition(&dialog.dialog, 960, PositionDialog::kItems), 0);
  EXPECT_FALSE(group.IsConnected());
  // An index without a position reads as 0, the same value as the song start, so the result of
  // AddPosition is what tells the two apart.
  EXPECT_EQ(group.GetPosition(0), 0);
  EXPECT_TRUE(dialog.edits[0]->text().isEmpty()) << "the fields stay unbound";
  // A song is open now: the next position connects.
  player = &song.player;
  // The earlier refused call left nothing behind, so the same group and the same dialog can be
  // used again. Tick 960 is one beat in, hence 0001:02:000.
  EXPECT_EQ(group.AddPosition(&dialog.dialog, 960, PositionDialog::kItems), 1);
  EXPECT_TRUE(group.IsConnected());
  EXPECT_EQ(dialog.Shown(), "0001:02:000");
}

} // namespace
} // namespace app
