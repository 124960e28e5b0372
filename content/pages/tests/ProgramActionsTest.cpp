// The words of menus and pages: program action names, menu keywords and page file kinds.
#include "content/pages/MenuKeywords.h"
#include "content/pages/PageFileKind.h"
#include "content/pages/ProgramActions.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

TEST(ProgramActions, NamesAreFoundWithoutRegardToCaseAndOnlyWhole) {
  EXPECT_EQ(FindProgramAction("printpage"), ProgramAction::PrintPage);
  EXPECT_EQ(FindProgramAction("PRINTPACKAGE"), ProgramAction::PrintPackage);
  EXPECT_EQ(FindProgramAction("togglenavigator"), ProgramAction::ToggleNavigator);
  // Near misses: an inner space, one letter too few, one too many, and the empty name.
  for (const char* name : {"Print Page", "PrintPag", "PrintPages", "", "Navigate"})
    EXPECT_FALSE(FindProgramAction(name)) << name;
  // The loop casts each row number to an action, so it relies on the values running from 0 without
  // gaps up to ToggleNavigator. An action added after that one would not be checked until the
  // bound is moved.
  for (int row = 0; row <= static_cast<int>(ProgramAction::ToggleNavigator); ++row) {
    const auto action = static_cast<ProgramAction>(row);
    EXPECT_EQ(FindProgramAction(ProgramActionName(action)), action) << ProgramActionName(action);
  }
  EXPECT_TRUE(IsPrintAction("printpreview"));
  EXPECT_TRUE(IsPrintAction("PrintPackage"));
  // Beginning with "Print" is not enough to be a print action.
  EXPECT_FALSE(IsPrintAction("PrintSetup"));
}

TEST(MenuKeywords, KeywordsAndPlainTitles) {
  // The menu keywords match in any case but must be the whole title, so a trailing space turns
  // "[toolsmenu] " into a plain title. Skins and QuickHelp instead stand before a text:
  // "[QuickHelp]" with nothing after it is None, and so is "[skins]" in small letters.
  const std::pair<const char*, MenuKeyword> cases[] = {
      {"[toolsmenu]", MenuKeyword::ToolsMenu},   {"[ToolsMenu]", MenuKeyword::ToolsMenu},
      {"[windowsmenu]", MenuKeyword::WindowsMenu}, {"[separator]", MenuKeyword::Separator},
      {"[Skins]Skins", MenuKeyword::Skins},      {"[skins]", MenuKeyword::None},
      {"[QuickHelp]Help on", MenuKeyword::QuickHelp}, {"[QuickHelp]", MenuKeyword::None},
      {"Exit", MenuKeyword::None},               {"[toolsmenu] ", MenuKeyword::None},
  };
  for (const auto& [title, keyword] : cases) EXPECT_EQ(MenuKeywordOf(title), keyword) << title;
}

TEST(PageFileKind, TheExtensionRunsFromTheLastDotAndIsCaseSensitive) {
  // In "/my.dpk/song" the last dot lies in the folder name, so what follows it is "dpk/song" and
  // matches no kind. Capitals make ".DPK" Other, while ".MIDI" still counts as a song.
  const std::pair<const char*, PageFileKind> cases[] = {
      {"/songs/a.dcf", PageFileKind::SavedFile},  {"/songs/a.zolm", PageFileKind::SavedFile},
      {"/songs/a.dpk", PageFileKind::Package},    {"/songs/a.DPK", PageFileKind::Other},
      {"/my.dpk/song", PageFileKind::Other},      {"song", PageFileKind::Other},
      {".dpk", PageFileKind::Package},            {"/a.dpk.txt", PageFileKind::Other},
      {"/songs/a.mid", PageFileKind::Song},       {"/songs/a.MIDI", PageFileKind::Song},
      {"/songs/a.mid.txt", PageFileKind::Other},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(PageFileKindOf(path), kind) << path;
}

} // namespace
} // namespace pages
