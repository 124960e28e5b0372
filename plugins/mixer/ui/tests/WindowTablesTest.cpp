// The mixer window's plain rules: focus walks over the grid, page sizes and the faders' value
// texts.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "plugins/mixer/ui/strips/ValueText.h"
#include "plugins/mixer/ui/window/FocusWalk.h"
#include "plugins/mixer/ui/window/PageLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace mixerui {
namespace {

// Each entry of lengths is the number of cells in that row, and a walk returns the cell reached or
// nothing. Moving down from column 5 into a row of three must limit the column to 2, the last one
// there.
TEST(FocusWalkTest, MovesOverTheGrid) {
  // Row 0: three top buttons; row 1: six cells; row 2: three cells, the middle one empty.
  const std::vector<int> lengths{3, 6, 3};
  const std::set<std::pair<int, int>> closed{{2, 1}};
  const CellFocusable focusable = [&](int row, int column) { return !closed.count({row, column}); };
  const struct {
    const char* name;
    // The four walks share this signature, so each row can name its direction as a plain function
    // pointer.
    std::optional<GridCell> (*walk)(const std::vector<int>&, GridCell, const CellFocusable&);
    GridCell from;
    GridCell to;
  } cases[] = {
      {"down from column 5 into three cells starts at column 2", WalkDown, {1, 5}, {2, 2}},
      {"down skips a closed cell towards column 0", WalkDown, {0, 1}, {1, 1}},
      {"next wraps from the last cell to row 0", WalkNext, {2, 2}, {0, 0}},
      {"next skips the closed cell", WalkNext, {2, 0}, {2, 2}},
      {"previous from row 0 goes to the last row", WalkPrevious, {0, 0}, {2, 2}},
      {"up from row 0 goes to the last row", WalkUp, {0, 2}, {2, 2}},
      {"down from the last row wraps to row 0", WalkDown, {2, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    const std::optional<GridCell> to = c.walk(lengths, c.from, focusable);
    // The optional must hold a cell before it is dereferenced below; a failure ends the test,
    // leaving later rows unchecked.
    ASSERT_TRUE(to) << c.name;
    EXPECT_EQ(*to, c.to) << c.name;
  }
}

// With wrapping at both ends, a walk that finds nothing must still stop and return no cell. The
// row of length 0 and the grid without rows also cover places where no column is valid.
TEST(FocusWalkTest, AGridWithoutFocusableCellsNeverMoves) {
  const std::vector<int> lengths{2, 0, 3};
  const CellFocusable none = [](int, int) { return false; };
  for (auto walk : {WalkNext, WalkPrevious, WalkDown, WalkUp}) EXPECT_FALSE(walk(lengths, GridCell{0, 1}, none));
  EXPECT_FALSE(WalkNext({}, GridCell{}, none));
}

// Full page heights are 32 per row plus 38: the first case has eight rows, 32 * 8 + 38 = 294, and
// empty counts still give two, 102. An invalid QSize sets no limit, whereas a screen 200 high cuts
// 294 down to 200.
TEST(PageLayoutTest, SizesForTheSongsParts) {
  const PartCounts full{3, 2, 1, 1};  // three guide parts, an accompaniment, 2 playback, 1 recording
  EXPECT_EQ(FullPageSize(full, 15, QSize()), QSize(262, 294));
  EXPECT_EQ(FullPageSize(PartCounts{}, 15, QSize()), QSize(262, 102));
  EXPECT_EQ(FullPageSize(full, 15, QSize(800, 200)), QSize(262, 200));
  EXPECT_EQ(FullPageSize(PartCounts{3, 2, 1, 2}, 15, QSize()).height(), 32 * 7 + 38);  // no accompaniment

  // Compact widths are 91 per unit plus 7, so ten units give 917, cut to 800 on the narrower
  // screen. The last two rows ask for four units but get six, because the parts need them: six
  // guide parts, or three playback and three recording.
  const struct {
    PartCounts counts;
    int units;
    QSize screen;
    int width;
  } compact[] = {
      {full, kDefaultCompactUnits, QSize(), 371},
      {full, 10, QSize(1920, 1080), 917},
      {full, 10, QSize(800, 600), 800},
      {PartCounts{6, 1, 0, 2}, 4, QSize(), 91 * 6 + 7},
      {PartCounts{0, 3, 3, 2}, 4, QSize(), 91 * 6 + 7},
  };
  for (const auto& c : compact) {
    EXPECT_EQ(CompactPageSize(c.counts, c.units, c.screen), QSize(c.width, 21)) << c.units << " units";
  }
}

TEST(ValueTextTest, PlainAndDecibelTexts) {
  mixeruitest::ModuleResources resources;
  const struct {
    // Both functions take the value, then the lowest and highest of the range. The suffixes come
    // from meeting those ends, so with 0 to 127 the value 100 has none.
    QString (*text)(int, int, int);
    int value;
    const char* shown;
  } cases[] = {
      {PlainValueText, 127, "127(MAX)"}, {PlainValueText, 0, "0(MIN)"},     {PlainValueText, 100, "100"},
      {DecibelValueText, 101, "0.00dB"}, {DecibelValueText, 127, "6.00dB(MAX)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text(c.value, 0, 127).toStdString(), c.shown) << c.value;
}

} // namespace
} // namespace mixerui
