// The song information page's texts: cleaning and the title and credit breaks, in both code
// pages, with a measure of 10 pixels a byte.
#include "plugins/lyrics/SongInfoText.h"

#include <gtest/gtest.h>

using namespace lyrics;

namespace {

int TenPerByte(std::string_view text) { return static_cast<int>(text.size()) * 10; }

struct CleanCase {
  const char* what;
  const char* text;
  int codePage;
  const char* expected;
};

} // namespace

TEST(SongInfoText, CleansTexts) {
  const CleanCase cases[] = {
      {"two spaces become one", "A  B", 1252, "A B"},
      {"a tab becomes four spaces", "A\tB", 1252, "A    B"},
      {"a tab after a space goes", "A \tB", 1252, "A B"},
      {"an ideographic space after a space goes", "A \x81\x40" "B", 932, "A B"},
      {"the chord edition mark cuts the rest", "Song\x81\x69\x83\x52\x81\x5B\x83\x68\x95\x74\x81\x6A tail", 932, "Song"},
      {"the half-width edition mark too", "Song(\x83\x52\x81\x5B\x83\x68\x95\x74) x", 1252, "Song"},
      {"932 drops round and square parts", "\x96\xBC(ab)[cd]", 932, "\x96\xBC"},
      {"932 keeps a ')' before the only '('", "a)b(c", 932, "a)b(c"},
      {"1252 keeps brackets", "Name (Live)", 1252, "Name (Live)"},
      // 0x81 0x5B is a double-byte character whose trail byte is '[': not a bracket.
      {"a trail byte is no bracket", "\x81\x5B" "x]", 932, "\x81\x5B" "x]"},
  };
  for (const CleanCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CleanInfoText(c.text, c.codePage), c.expected);
  }
}

TEST(SongInfoText, SplitsSubtitles) {
  struct Case {
    const char* title;
    int codePage;
    const char* keeps;
    const char* subtitle;
  } cases[] = {
      {"Main\x81\x60Sub\x81\x60", 932, "Main", "\x81\x60Sub\x81\x60"},
      {"Main (Live)", 1252, "Main (Live)", ""},  // ")" opens at "(" only in its full-width form
      {"Main <Sub>", 1252, "Main ", "<Sub>"},
      {"Plain", 1252, "Plain", ""},
      {"-x", 1252, "-x", ""},  // the search stops at the second character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string title = c.title;
    std::string subtitle;
    SplitSubtitle(title, subtitle, c.codePage);
    EXPECT_EQ(title, c.keeps);
    EXPECT_EQ(subtitle, c.subtitle);
  }
}

TEST(SongInfoText, TitleSubtitleMovesToItsOwnLine) {
  // 15 bytes wide at 10 each, page 100: the "～" part starts a line of its own.
  const std::vector<std::string> lines =
      BreakTitle("Name\x81\x60Sub part\x81\x60", 100, 932, &TenPerByte);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Name");
  EXPECT_EQ(lines[1], "\x81\x60Sub ");
  EXPECT_EQ(lines[2], "part\x81\x60");
}

TEST(SongInfoText, OneWordTitleBreaksByWidth) {
  const std::vector<std::string> lines = BreakTitle("Supercalifragilistic", 75, 1252, &TenPerByte);
  EXPECT_EQ(lines, (std::vector<std::string>{"Superca", "lifragi", "listic"}));
}

TEST(SongInfoText, WidthBreakKeepsDoubleByteCharactersWhole) {
  // Five double-byte characters of 20 pixels on a 50-pixel line: two per line.
  const std::string text = "\x88\xA0\x88\xA1\x88\xA2\x88\xA3\x88\xA4";
  EXPECT_EQ(FindTitleBreak(text, 50, 932, &TenPerByte), 4u);
  EXPECT_EQ(FindTitleBreak("abc", 5, 1252, &TenPerByte), 1u) << "one character stays";
}

TEST(SongInfoText, TitleBreakRules) {
  struct Case {
    const char* text;
    int codePage;
    std::size_t expected;
  } cases[] = {
      {"ab,cd,e", 1252, 6},            // after the last break-after mark
      {"ab,", 1252, 1},                // a mark at the end does not count: by width
      {"ab/cd/e", 1252, 5},            // before the last "/"
      {"ab\x81\x45" "cd", 932, 2},     // before the last "・"
      {"ab cd ef", 1252, 6},           // after the last space
      {"ab.cd(ef", 1252, 3},           // after punctuation other than "(" and "["
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindTitleBreak(c.text, 15, c.codePage, &TenPerByte), c.expected);
  }
}

TEST(SongInfoText, CreditBreaksBeforeTheLastMiddleDotAndKeepsItsLabel) {
  const std::string performer = "Aaa\x81\x45" "Bbb\x81\x45" "Ccc";
  const std::vector<std::string> lines = BreakCredit(performer, 100, 932, &TenPerByte);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Aaa\x81\x45" "Bbb");
  EXPECT_EQ(lines[1], "\x81\x45" "Ccc");

  // The label's own space is no break point: the break falls after "Ann ".
  EXPECT_EQ(FindCreditBreak("Lyricist: Ann Lee", 50, 1252, &TenPerByte), 14u);
  EXPECT_EQ(BreakCredit("Composer: ", 500, 1252, &TenPerByte), std::vector<std::string>{"Composer: "});
  EXPECT_EQ(BreakCredit("", 500, 1252, &TenPerByte), std::vector<std::string>{""});
}
