// The arranger panel in the host's plug-in window: its menu and its keys pick a genre, take
// the song's selected blocks as the melody and fit the window to the panel; the melody blocks
// follow the blocks the user moves or deletes.
#include "plugins/arranger/panel/CAaBitmapButton.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CToggleButton.h"
#include "plugins/arranger/panel/PanelCommands.h"
#include "plugins/arranger/tests/panel/PanelRig.h"
#include "pluginhost/ui/CPluginView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using arrangertest::kPanelBar;
using arrangertest::PanelRig;

/// Right-clicks the panel; the menu it opens, or null.
QMenu* OpenMenu(CAutoAccompView* panel) {
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(120, 150), panel->mapToGlobal(QPoint(120, 150)));
  QApplication::sendEvent(panel, &click);
  const QList<QMenu*> menus = panel->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  return menus.isEmpty() ? nullptr : menus.back();
}

/// An eight-measure melody on a named track, shown in the plug-in window; the panel or null.
CAutoAccompView* OpenWithMelody(PanelRig& rig) {
  if (!rig.connected) return nullptr;
  rig.NameMelodyTrack();
  rig.AddScaleMelody(8);
  return rig.OpenInPluginWindow();
}

QAction* ActionOf(QMenu* menu, int command) { return menu->findChild<QAction*>(QString::number(command)); }

/// The melody blocks: (track, block).
using BlockIds = std::vector<std::pair<DWORD, DWORD>>;
BlockIds Selection(PanelRig& rig) {
  BlockIds ids;
  for (const _SEL_BLOCK_INFO& b : rig.doc->GetEditor().GetSelBlockList()) ids.emplace_back(b.trackId, b.blockId);
  return ids;
}

TEST(ArrangerPanelCommands, TheMenuAndTheKeysPickAGenreWithItsStyles) {
  PanelRig rig;
  CAutoAccompView* panel = OpenWithMelody(rig);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->GenreList()->count(), 3);

  QMenu* menu = OpenMenu(panel);
  ASSERT_NE(menu, nullptr);
  auto* genres = menu->findChild<QMenu*>(QString::number(panel::kGenreMenuText));
  ASSERT_NE(genres, nullptr);
  QStringList texts;
  for (QAction* action : genres->actions()) texts << action->text();
  EXPECT_EQ(texts, QStringList({"Pop", "Shuffle", "Waltz"}));
  EXPECT_TRUE(ActionOf(genres, panel::kFirstGenreCommand)->isChecked()) << "the 4/4 song's default style is a Pop one";
  EXPECT_FALSE(ActionOf(genres, panel::kFirstGenreCommand + 2)->isChecked());
  EXPECT_EQ(ActionOf(genres, panel::kFirstGenreCommand + 3), nullptr) << "three genres, three entries";
  EXPECT_TRUE(menu->actions().contains(rig.window->PinAction())) << "the window's own entry stays reachable";

  // The third genre from the menu: the Style list and the document follow.
  ActionOf(genres, panel::kFirstGenreCommand + 2)->trigger();
  EXPECT_EQ(panel->GenreList()->currentText(), "Waltz");
  ASSERT_GT(panel->StyleList()->count(), 0);
  EXPECT_EQ(rig.doc->GetSettings().genre, "Waltz");
  EXPECT_EQ(rig.doc->GetSettings().style, panel->StyleList()->currentText().toStdString());
  EXPECT_TRUE(panel->UpdateCommand(panel::kFirstGenreCommand + 2).checked);
  menu->close();

  // Keys typed in the window reach the panel through its page.
  panel->CreateButton()->setFocus();
  QTest::keyClick(panel->CreateButton(), Qt::Key_2);
  EXPECT_EQ(panel->GenreList()->currentText(), "Shuffle");
  EXPECT_EQ(rig.doc->GetSettings().genre, "Shuffle");
  QTest::keyClick(panel->CreateButton(), Qt::Key_5);
  EXPECT_EQ(panel->GenreList()->currentText(), "Shuffle") << "there is no fifth genre";

  EXPECT_FALSE(panel->OnCommand(12345));
}

TEST(ArrangerPanelCommands, TheCommandsWithoutAnActionKeepTheirStatesOnceTheSongHasChords) {
  PanelRig rig;
  CAutoAccompView* panel = OpenWithMelody(rig);
  ASSERT_NE(panel, nullptr);
  // Create writes the arrangement's chords, which the chord lookup then indexes; 40134 and
  // 32774 follow another list of the lookup's, one that nothing fills.
  QTest::mouseClick(panel->CreateButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.doc->IsArrangementPresent());
  const std::string genre = rig.doc->GetSettings().genre, style = rig.doc->GetSettings().style;
  const struct {
    int command;
    bool enabled;
  } cases[] = {{panel::kAlwaysEnabledCommand, true}, {panel::kChordListCommand, false}, {panel::kSingleChordCommand, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const CAutoAccompView::CommandState state = panel->UpdateCommand(c.command);
    EXPECT_EQ(state.enabled, c.enabled);
    EXPECT_FALSE(state.checked);
    // The panel has no action for it: the command goes on to the frame, the song stays.
    EXPECT_FALSE(panel->OnCommand(c.command));
  }
  EXPECT_TRUE(rig.doc->IsArrangementPresent());
  EXPECT_EQ(rig.doc->GetSettings().genre, genre);
  EXPECT_EQ(rig.doc->GetSettings().style, style);
  EXPECT_TRUE(panel->DeleteButton()->isEnabled());
}

TEST(ArrangerPanelCommands, FittingTheFrameBringsTheWindowBackToThePanelsSize) {
  PanelRig rig;
  CAutoAccompView* panel = OpenWithMelody(rig);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(rig.window->size(), QSize(kPanelWidth, kPanelHeight));
  // The window and its view made larger, as a page's own resize request leaves them.
  rig.window->View().resize(400, 300);
  rig.window->resize(400, 300);
  ASSERT_EQ(rig.page, nullptr) << "the window made its own page";
  QWidget* pageFrame = panel->parentWidget();
  ASSERT_EQ(pageFrame->size(), QSize(400, 300));
  panel->PartButton(3)->hide();

  QMenu* menu = OpenMenu(panel);
  ASSERT_NE(menu, nullptr);
  ActionOf(menu, panel::kFitFrameCommand)->trigger();
  EXPECT_EQ(rig.window->size(), QSize(kPanelWidth, kPanelHeight));
  EXPECT_EQ(pageFrame->geometry(), QRect(0, 0, kPanelWidth, kPanelHeight));
  EXPECT_TRUE(panel->PartButton(3)->isVisible());
  EXPECT_EQ(rig.doc->GetSettings().shown, 1);
  menu->close();

  // The key does the same.
  rig.window->View().resize(300, 250);
  rig.window->resize(300, 250);
  ASSERT_EQ(pageFrame->size(), QSize(300, 250));
  QTest::keyClick(panel->CreateButton(), Qt::Key_F);
  EXPECT_EQ(rig.window->size(), QSize(kPanelWidth, kPanelHeight));
}

TEST(ArrangerPanelCommands, TheSongsSelectedBlocksBecomeTheMelodyAndAreFollowedWhenMovedOrDeleted) {
  PanelRig rig;
  ASSERT_TRUE(rig.connected);
  rig.NameMelodyTrack();
  rig.AddScaleMelody(4);
  const DWORD second = rig.song.AddBlock(8 * kPanelBar, 4 * kPanelBar);
  for (int beat = 0; beat < 16; ++beat) rig.song.AddNote(second, beat * 960, 67, 900);
  CAutoAccompView* panel = rig.OpenInPluginWindow();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(Selection(rig).size(), 2u) << "the named track's blocks are the melody";
  EXPECT_FALSE(panel->UpdateCommand(panel::kSelectedBlocksCommand).enabled) << "nothing is selected in the song";

  IMPSongData* song = rig.song.song.Get();
  ASSERT_EQ(song->MPLock(0, nullptr), S_OK);
  tagMPID selected{rig.song.melodyTrack, second, 0};
  ASSERT_EQ(song->MPSelect(MPDATA_BLOCK, 0, 0x8000001F, &selected, 0, 0, 0), S_OK);
  ASSERT_EQ(song->MPUnlock(0), S_OK);
  QMenu* menu = OpenMenu(panel);
  ASSERT_NE(menu, nullptr);
  QAction* take = ActionOf(menu, panel::kSelectedBlocksCommand);
  ASSERT_TRUE(take->isEnabled());
  take->trigger();
  menu->close();
  EXPECT_EQ(Selection(rig), BlockIds({{rig.song.melodyTrack, second}}));
  EXPECT_EQ(panel->RangeStartMeasure(), 9u);
  EXPECT_EQ(panel->RangeEndMeasure(), 13u);
  EXPECT_TRUE(panel->CreateButton()->isEnabled());

  // The user moves the block to another track at measure 3: the melody follows it there.
  tagMPID track{};
  _MPTRACKINFO trackInfo{};
  trackInfo.dwKind = 2;
  ASSERT_TRUE(rig.song.Edit([&] { ASSERT_EQ(song->MPInsert(&track, MPDATA_TRACK, &trackInfo), S_OK); }));
  const DWORD otherTrack = track.dwTrackID;
  tagMPID moved{otherTrack, 0, 0};
  ASSERT_TRUE(rig.song.Edit([&] {
    tagMPID from{rig.song.melodyTrack, second, 0};
    ASSERT_EQ(song->MPMove(MPDATA_BLOCK, &from, &moved, 2 * kPanelBar, MPTIME_MUSIC), S_OK);
  }));
  QCoreApplication::processEvents();
  EXPECT_EQ(Selection(rig), BlockIds({{otherTrack, moved.dwBlockID}}));
  EXPECT_EQ(panel->RangeStartMeasure(), 3u);
  EXPECT_EQ(panel->RangeEndMeasure(), 7u);

  // Deleted, it leaves the melody: nothing to arrange.
  ASSERT_TRUE(rig.song.Edit([&] { ASSERT_EQ(song->MPDelete(MPDATA_BLOCK, &moved), S_OK); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Selection(rig).empty());
  EXPECT_EQ(panel->RangeStartMeasure(), 0u);
  EXPECT_EQ(panel->RangeEndMeasure(), 0u);
  EXPECT_FALSE(panel->CreateButton()->isEnabled());
}

} // namespace
