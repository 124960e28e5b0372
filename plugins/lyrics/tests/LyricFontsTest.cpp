// Fonts by language: the choice over the enumerated fonts, heights by text size and code page,
// and the line metrics built from them.
#include "plugins/lyrics/LyricFonts.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"

#include <gtest/gtest.h>

using namespace lyrics;
using namespace lyricstest;

namespace {

const std::string kGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

std::string Chosen(const FakeFontEnumerator& fonts, std::string_view language) {
  CFontCandidateList list;
  for (const auto& c : fonts.fonts) list.AddFont(c.font, c.fontType);
  const auto font = ChooseFont(list, language);
  return font ? font->faceName + "/" + std::to_string(font->charSet) : "none";
}

} // namespace

TEST(LyricFonts, ChoosesAFontForEachLanguage) {
  registry::testing::TestHome home;
  FakeFontEnumerator fonts;
  fonts.Add(0, "System", 1);
  fonts.Add(128, "Mincho");
  fonts.Add(128, kGothic, 2);  // not TrueType
  fonts.Add(0, "Arial Narrow");
  fonts.Add(0, "Arial");
  EXPECT_EQ(Chosen(fonts, "JP"), "Mincho/128") << "no built-in face: the first Shift-JIS TrueType font";
  EXPECT_EQ(Chosen(fonts, "jp"), "Mincho/128");
  EXPECT_EQ(Chosen(fonts, "L1"), "Arial Narrow/0") << "the first face that begins with the name";
  EXPECT_EQ(KnownLanguage("FR"), "L1");
  EXPECT_EQ(CodePageOfLanguage("FR"), 1252);
  EXPECT_EQ(CodePageOfLanguage("jp"), 932);

  fonts.Add(128, kGothic);
  EXPECT_EQ(Chosen(fonts, "JP"), kGothic + "/128");
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kVersepaneSettingsKey) + "\\FontTable\\JP", "CharSet", 128);
  registry::WriteString(HKEY_LOCAL_MACHINE, std::string(kVersepaneSettingsKey) + "\\FontTable\\JP", "FontName", "Min");
  EXPECT_EQ(Chosen(fonts, "JP"), "Mincho/128") << "the registry font comes first";

  FakeFontEnumerator bare;
  bare.Add(0, "System", 1);
  EXPECT_EQ(Chosen(bare, "L1"), "System/0") << "last resort: any font named System";
  EXPECT_EQ(Chosen(FakeFontEnumerator(), "L1"), "none");
}

TEST(LyricFonts, LineHeightsFollowTheTextSize) {
  registry::testing::TestHome home;
  FakeFontEnumerator fonts;
  fonts.Add(0, "Arial");
  fonts.Add(128, kGothic);
  FakeTextMeasure measure;
  LyricFonts western;
  ASSERT_TRUE(western.Create(fonts, measure, "", "FR", 1));
  EXPECT_EQ(western.LyricCodePage(), 1252);
  EXPECT_EQ(measure.fonts[FontRole::Lyric].faceName, "Arial");
  EXPECT_EQ(measure.fonts[FontRole::Lyric].height, -16);
  EXPECT_EQ(western.LineHeight(), 16 + 12 + 12);
  const int mediumLines = western.LinesPerPage(300, 52, 11);
  EXPECT_EQ(mediumLines, (12 + 300 - 63) / 40);
  ASSERT_TRUE(western.ChangeTextSize(measure, 0));
  EXPECT_EQ(western.LineHeight(), 20 + 12 + 17);
  EXPECT_LT(western.LinesPerPage(300, 52, 11), mediumLines);

  LyricFonts japanese;
  ASSERT_TRUE(japanese.Create(fonts, measure, "JP", "JP", 1));
  EXPECT_EQ(japanese.Lyric().ruby, 12);
  EXPECT_EQ(japanese.LineHeight(), 20 + 3 + 6 + 28 + 12 + 14);
  EXPECT_EQ(japanese.ChordSampleWidth(measure), static_cast<int>(kChordSample.size()) * 8);

  FakeFontEnumerator none;
  none.available = false;
  EXPECT_FALSE(japanese.Create(none, measure, "", "", 1)) << "no view to enumerate for";
  measure.refuse = true;
  EXPECT_FALSE(western.Create(fonts, measure, "", "", 1));
}
