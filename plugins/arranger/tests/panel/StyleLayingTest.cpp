// Laying style blocks from our style set over a song on the real player: scenes to mains and
// fills (and their names in the four-main layout), intros and endings, clearing a range.
#include "plugins/arranger/panel/StyleLaying.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/tests/panel/PanelRig.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace arranger;
using arrangertest::PanelRig;

/// A laid block in measures: first measure, measure after it, section, rhythm only.
struct Laid {
  std::int32_t from, to;
  std::string section;
  bool rhythmOnly = false;
  bool operator==(const Laid&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Laid& l) {
  return out << "{" << l.from << ", " << l.to << ", " << l.section << (l.rhythmOnly ? ", rhythm" : "") << "}";
}

class Laying : public testing::Test {
 protected:
  /// Loads our style `file` into the editor (the song keeps its 4/4; the measures below are
  /// the song's).
  void Load(const std::string& file) {
    CEditor& editor = rig.doc->GetEditor();
    ASSERT_TRUE(editor.CreateStyleFile()->Load(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/" + file,
                                               editor.GetTimeBase()));
  }
  std::int32_t MeasureOf(std::int64_t tick) {
    _EDT_MEAS at{};
    rig.doc->GetEditor().TimeToMeas(tick, &at);
    return at.measure;
  }
  std::vector<Laid> Shown() {
    std::vector<Laid> laid;
    rig.doc->GetStyles().ForEachShown([&](const CStyleBlk& b) {
      laid.push_back({MeasureOf(b.GetTimeTop()), MeasureOf(b.GetTimeEnd()), b.GetSectionName(), b.GetMute(10) == 1});
    });
    return laid;
  }
  /// Lays `section` over measures [from, to) in an edit step of its own.
  void LayBlock(StyleLaying& laying, const std::string& section, std::int32_t from, std::int32_t to) {
    ASSERT_TRUE(rig.doc->BeginEdit(L"Fixture"));
    laying.LaySection(laying.FindSection(section), laying.MeasureTime(from), laying.MeasureTime(to), kAllParts);
    rig.doc->EndEdit();
  }

  PanelRig rig;
};

SceneList Scenes(std::initializer_list<std::tuple<std::uint32_t, std::uint32_t, int, int>> scenes) {
  SceneList list;
  for (const auto& [start, end, main, fill] : scenes) list.push_back(std::make_unique<CAaSceneItem>(start, end, 0, main, fill));
  return list;
}

TEST_F(Laying, ScenesBecomeMainsAndFillsNamedByTheStyleLayout) {
  const struct {
    const char* file;
    SceneList scenes;
    std::vector<Laid> laid;
  } cases[] = {
      {"vusk-pop-44.stx", Scenes({{1, 9, 0, 1}, {9, 17, 1, 0}}),
       {{1, 8, "Main A"}, {8, 9, "Fill In AB"}, {9, 17, "Main B"}}},
      {"vusk-waltz-34.stx", Scenes({{1, 9, 0, 1}, {9, 17, 1, 0}}),
       {{1, 8, "Main B"}, {8, 9, "Fill In CC"}, {9, 17, "Main C"}}},
      {"vusk-pop-44.stx", Scenes({{1, 5, 0, 0}, {5, 6, 1, 1}}), {{1, 5, "Main A"}, {5, 6, "Main B", true}}},
      {"vusk-pop-44.stx", Scenes({{1, 2, 0, 1}, {2, 5, 1, 0}}), {{1, 2, "Fill In AB"}, {2, 5, "Main B"}}},
      // A scene of no measures is passed over; "Fill In AA" is "Fill In BA" in two-main styles.
      {"vusk-pop-44.stx", Scenes({{1, 5, -1, 1}, {5, 5, 0, 0}, {5, 9, 1, 1}}),
       {{1, 4, "Main A"}, {4, 5, "Fill In BA", true}, {5, 8, "Main B"}, {8, 9, "Fill In BA"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    rig.doc->RemoveStyle();
    Load(c.file);
    StyleLaying laying(*rig.doc, nullptr);
    ASSERT_TRUE(rig.doc->BeginEdit(L"Style block new preparation"));
    EXPECT_EQ(laying.LayScenes(c.scenes), static_cast<std::int32_t>(c.scenes.front()->startMeasure));
    rig.doc->EndEdit();
    EXPECT_EQ(Shown(), c.laid);
  }
}

TEST_F(Laying, IntrosComeBeforeTheMelodyAsRoomAllows) {
  // Our pop style has a two-measure intro and two-measure mains, "Main A" then "Fill In AB".
  const struct {
    int choice;
    std::int32_t melody;
    std::vector<Laid> laid;
  } cases[] = {
      {kChoiceOff, 9, {{9, 13, "Main A"}}},
      {kChoiceDrums, 1, {{1, 5, "Main A"}}},
      {kChoiceDrums, 9, {{7, 9, "Intro A", true}, {9, 13, "Main A"}}},
      {kChoiceDrums, 5, {{3, 5, "Intro A", true}, {5, 9, "Main A"}}},
      {kChoiceDrums, 3, {{2, 3, "Intro A", true}, {3, 7, "Main A"}}},
      // No room for the intro: the lead-in, drums only.
      {kChoiceDrums, 2, {{1, 2, "Fill In AB", true}, {2, 6, "Main A"}}},
      {kChoiceOn, 5, {{1, 4, "Main A"}, {4, 5, "Fill In AB"}, {5, 9, "Main A"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " melody " << c.melody);
    rig.doc->RemoveStyle();
    Load("vusk-pop-44.stx");
    StyleLaying laying(*rig.doc, nullptr);
    LayBlock(laying, "Main A", c.melody, c.melody + 4);
    laying.LayIntro(c.choice, c.melody);
    EXPECT_EQ(Shown(), c.laid);
  }
}

TEST_F(Laying, EndingsFollowTheLastBlock) {
  // The two-main layout names "Ending B" as "Ending A".
  const struct {
    int choice;
    std::vector<Laid> laid;
  } cases[] = {
      {kChoiceOff, {{1, 9, "Main B"}}},
      {kChoiceOn, {{1, 9, "Main B"}, {9, 11, "Ending A"}}},
      {kChoiceDrums, {{1, 9, "Main B"}, {9, 11, "Ending A", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    rig.doc->RemoveStyle();
    Load("vusk-pop-44.stx");
    StyleLaying laying(*rig.doc, nullptr);
    LayBlock(laying, "Main B", 1, 9);
    laying.LayEnding(c.choice, 9);
    EXPECT_EQ(Shown(), c.laid);
  }
}

TEST_F(Laying, ClearingARangeSplitsABlockThatSpansItAndKeepsBothOuterParts) {
  Load("vusk-pop-44.stx");
  StyleLaying laying(*rig.doc, nullptr);
  LayBlock(laying, "Main A", 1, 17);
  LayBlock(laying, "Main B", 17, 21);
  ASSERT_TRUE(rig.doc->BeginEdit(L"Style block new preparation"));
  laying.ClearRange(laying.MeasureTime(5), laying.MeasureTime(9));
  rig.doc->EndEdit();
  EXPECT_EQ(Shown(), (std::vector<Laid>{{1, 5, "Main A"}, {9, 17, "Main A"}, {17, 21, "Main B"}}));
}

TEST(SectionNames, TranslateByLayout) {
  const struct {
    const char* name;
    int layout;
    const char* translated;
  } cases[] = {{"Main A", kLayoutFourMain, "Main B"},      {"Fill In AB", kLayoutFourMain, "Fill In CC"},
               {"Fill In BB", kLayoutTwoMain, "Fill In AB"}, {"Intro B", kLayoutTwoMain, "Intro A"},
               {"Main B", kLayoutTwoMainFills, "Main B"},    {"Verse", kLayoutFourMain, "Verse"}};
  for (const auto& c : cases) EXPECT_EQ(TranslateSection(c.name, c.layout), c.translated) << c.name;
}

} // namespace

namespace {

TEST_F(Laying, TheSongsOwnBlocksAreCutToTheMelodyAndTheirGapsGetTheFirstMain) {
  Load("vusk-pop-44.stx");
  StyleLaying laying(*rig.doc, nullptr);
  // No block over the range: the first main over all of it.
  EXPECT_TRUE(laying.PrepareFromBlocks(laying.MeasureTime(3), laying.MeasureTime(7)));
  EXPECT_EQ(Shown(), std::vector<Laid>({{3, 7, "Main A"}}));

  // A block reaching into the range from before it, one inside: the first is cut to start
  // at the range, the gaps before and after the inner one are filled.
  rig.doc->RemoveStyle();
  LayBlock(laying, "Main B", 1, 5);
  LayBlock(laying, "Fill In AB", 7, 8);
  EXPECT_FALSE(laying.PrepareFromBlocks(laying.MeasureTime(3), laying.MeasureTime(11)));
  const std::vector<Laid> shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], (Laid{3, 5, "Main B"}));
  EXPECT_EQ(shown[1].section, "Main A");
  EXPECT_EQ(shown[1].to, 7);
  EXPECT_EQ(shown[2], (Laid{7, 8, "Fill In AB"}));
  EXPECT_EQ(shown[3].section, "Main A");
  EXPECT_EQ(shown[3].to, 11);
}

} // namespace
