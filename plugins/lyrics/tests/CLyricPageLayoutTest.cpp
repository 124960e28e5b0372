// Page layout and line wrapping over fixed-width fake fonts: a line holds 100 pixels (ten
// syllable bytes), so each case shows where a line breaks, one table; then page ends, time
// spans, chords and the line index.
#include "plugins/lyrics/CLineIndex.h"
#include "plugins/lyrics/CLyricPageLayout.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"

#include <gtest/gtest.h>

using namespace lyrics;
using namespace lyricstest;

namespace {

// A page whose lines are 100 pixels wide (syllable bytes 10 pixels, chord bytes 8).
struct Page {
  // Add the events first, then call Build, then lay out a page: the layout works on the elements
  // that Build makes from the events.
  explicit Page(int codePage = 1252, int lines = 4) : source(codePage) {
    // A line starts at x 30, and the 32 pixels on the right are not available to it either, which
    // leaves the 100 that the cases count with.
    metrics.clientWidth = 30 + 100 + 32;
    metrics.linesPerPage = lines;
    metrics.lineHeight = 40;
    metrics.chordHeight = 12;
    metrics.rubyHeight = 0;
    // Later than any event in these tests, so a page that ends here can be told from one that ends
    // at an element's time.
    metrics.songEnd = 100000;
  }
  bool Build() { return elements.Build(source, &events); }
  // Holds pointers to this page's own members, so it must not outlive the page.
  LayoutContext Context() const { return {&elements, &metrics, &measure, source.codePage}; }
  /// Items as "line:text" (breaks and marks as "line:/" and "line:%").
  std::string Items() const {
    std::string out;
    for (std::size_t i = 0; i < layout.GetCount(); ++i) {
      // A word cut by wrapping gives several items that share one element; firstChar and charCount
      // select the piece, as bytes 0 to 9 and 10 to 14 of "abcdefghijklmno". Chords and rubies
      // print as plain text, without a sign of their kind.
      const LAYOUTITEM& item = *layout.GetAt(i);
      if (!out.empty()) out += ' ';
      out += std::to_string(item.line) + ":";
      if (item.element->IsLineBreak()) out += "/";
      else if (item.element->controlKind == kControlWrapMark) out += "%";
      else if (item.element->controlKind == kControlSpace) out += "_";
      else out += item.element->text.substr(item.firstChar, item.charCount);
    }
    return out;
  }

  FakeElementSource source;
  CSongEventList events;
  CLyricElementList elements;
  PageMetrics metrics;
  FakeTextMeasure measure;
  CLyricPageLayout layout;
};

struct WrapCase {
  const char* what;
  int codePage;
  std::string lyric;
  const char* expected;
};

} // namespace

TEST(CLyricPageLayout, WrapsAtTheBestBreakPoint) {
  // Six characters of 20 pixels: five fill a line exactly and the sixth must move whole. The row
  // that uses it adds a lone lead byte, which has to survive at the end without a trail byte.
  const std::string kanji6 = "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF";
  // Text that ends exactly at 100 pixels still fits. In "aaa^bbb^ccc" the letters take 90, so the
  // spaces push "ccc" over the edge. In "aaa%bbb^cccc" the letters take 100 and the space makes it
  // too long; the line goes back to the wrap mark although the space is nearer to the edge.
  const WrapCase cases[] = {
      {"the last word that overflows starts the next line", 1252, "aaa^bbb^ccc",
       "1:aaa 1:_ 1:bbb 1:_ 2:ccc"},
      {"a word without break point is cut", 1252, "abcdefghijklmno", "1:abcdefghij 2:klmno"},
      {"a double-byte character is never split", 932, kanji6 + "\x8A",
       "1:\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF 2:\x8A\xBF\x8A"},
      {"a wrap mark is preferred to a space", 1252, "aaa%bbb^cccc", "1:aaa 1:% 2:bbb 2:_ 2:cccc"},
      {"a wrap mark does not end the line", 1252, "aa%bb", "1:aa 1:% 1:bb"},
      {"a bracket that overflows moves with the text after it", 1252, "aaaaaaaa(bbb",
       "1:aaaaaaaa 2:( 2:bbb"},
      {"a bracket that begins the line is no break point", 1252, "(bbbbbbbbbbbb",
       "1:( 1:bbbbbbbbb 2:bbb"},
      {"a break ends the line", 1252, "a/b", "1:a 2:b"},
      {"a best break point that is the line's last item leaves the line whole", 1252, "aa^bbbbbbb%c",
       "1:aa 1:_ 1:bbbbbbb 1:% 2:c"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    Page page(c.codePage);
    AddLyric(page.events, 0, c.lyric);
    ASSERT_TRUE(page.Build());
    ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
    EXPECT_EQ(page.Items(), c.expected);
  }
}

TEST(CLyricPageLayout, CentresARubyAndItsWordOnEachOther) {
  // Syllable bytes 10 pixels, ruby bytes 5; a line starts at x 30.
  const std::string kan = "\x8A\xBF";  // 20 pixels
  // The expected shift is half the difference in width. A ruby of 8 bytes is 40 pixels over a word
  // of 20, so the word moves by 10 and the ruby stays at the line start; a ruby of 2 bytes is 10
  // pixels wide and itself moves by 5.
  const struct {
    const char* what;
    std::string lyric;
    int wordX, rubyX;
  } cases[] = {
      {"a wider ruby moves its word right", kan + "[\x82\xA9\x82\xF1\x82\xA9\x82\xF1]", 30 + 10, 30},
      {"a narrower ruby moves right over its word", kan + "[\x82\xA9]", 30, 30 + 5},
      {"a ruby as wide as its word stays", kan + "[\x82\xA9\x82\xF1]", 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page page(932);
    AddLyric(page.events, 0, c.lyric);
    ASSERT_TRUE(page.Build());
    ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
    // Item 0 is the word and item 1 its ruby, which the two checks below depend on.
    ASSERT_EQ(page.layout.GetCount(), 2u);
    EXPECT_EQ(page.layout.GetAt(0)->x, c.wordX);
    EXPECT_EQ(page.layout.GetAt(1)->x, c.rubyX);
  }
}

TEST(CLyricPageLayout, PlacesRowsAndPushesTextPastItsChord) {
  Page page;
  AddMeta(page.events, 0, ChordData(0x35, 10));  // "Gm7", 24 pixels
  AddLyric(page.events, 10, "a");
  ASSERT_TRUE(page.Build());
  ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
  ASSERT_EQ(page.Items(), "1:Gm7 1:a");
  const LAYOUTITEM& chord = *page.layout.GetAt(0);
  const LAYOUTITEM& text = *page.layout.GetAt(1);
  EXPECT_EQ(chord.x, 30);
  EXPECT_EQ(chord.y, 52);
  EXPECT_EQ(text.x, 30 + 24) << "a later syllable starts at its chord's end";
  // The syllable's row lies one chordHeight below the chord's; the ruby row has no height in these
  // metrics.
  EXPECT_EQ(text.y, 52 + 12);
}

TEST(CLyricPageLayout, ChordsOnALineKeepASpaceBetweenThem) {
  Page page;
  AddMeta(page.events, 0, ChordData(0x35, 10));
  AddMeta(page.events, 5, ChordData(0x31, 0));
  AddLyric(page.events, 10, "a");
  ASSERT_TRUE(page.Build());
  ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
  ASSERT_EQ(page.Items(), "1:Gm7 1:C 1:a");
  // The second chord starts after the 24 pixels of "Gm7" and a gap of 8, the width of one chord
  // byte.
  EXPECT_EQ(page.layout.GetAt(1)->x, 30 + 24 + 8);
}

TEST(CLyricPageLayout, APageEndsAtItsLineLimitAndTheNextCarriesTheChord) {
  Page page(1252, 2);
  AddMeta(page.events, 0, ChordData(0x31, 0));
  AddLyric(page.events, 0, "a/");
  AddLyric(page.events, 100, "b/");
  AddLyric(page.events, 200, "c");
  ASSERT_TRUE(page.Build());
  ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
  EXPECT_EQ(page.Items(), "1:C 1:a 2:b") << "a break on a line with content only starts a line";
  EXPECT_EQ(page.layout.StartTime(), 0);
  EXPECT_EQ(page.layout.EndTime(), 100);
  CLyricPageLayout next;
  // A second layout object takes the following page, so both pages can be compared below.
  ASSERT_TRUE(next.LayoutPage(page.Context(), page.layout.NextElement()));
  ASSERT_EQ(next.GetCount(), 2u);
  EXPECT_TRUE(next.ChordCarried());
  // The chord belongs to an event before this page and is repeated as its first item, ahead of
  // "c".
  EXPECT_EQ(next.GetAt(0)->element->text, "C");
  EXPECT_EQ(next.StartTime(), 101) << "just after the last element before the page";
  EXPECT_EQ(next.EndTime(), page.metrics.songEnd) << "nothing follows: the page stays to the end";
  // The result is 0 for a time on the page, 1 for one before it and 2 for one after it. The first
  // page covers 0 to 100, so 150 is after it; the next starts at 101, so 100 is before it.
  EXPECT_EQ(page.layout.TimeOnPage(50), 0);
  EXPECT_EQ(page.layout.TimeOnPage(150), 2);
  EXPECT_EQ(next.TimeOnPage(100), 1);
}

TEST(CLyricPageLayout, LayoutPageAtFindsThePageOfATime) {
  // With one line to a page the letters a to e each get their own. The page of "c" ends at 200 and
  // that of "d" covers 201 to 300, so 250 finds "d".
  Page page(1252, 1);
  for (int i = 0; i < 5; ++i) AddLyric(page.events, i * 100, std::string(1, char('a' + i)) + "/");
  ASSERT_TRUE(page.Build());
  ASSERT_TRUE(page.layout.LayoutPageAt(page.Context(), 0, 250));
  EXPECT_EQ(page.Items(), "1:d") << "a page begins just after the last element of the one before";
  // The song has no chords, so there is no item to find.
  EXPECT_EQ(page.layout.FindChordItem(200), -1);
}

TEST(CLineIndex, FindsTheLineInForce) {
  Page page;
  AddLyric(page.events, 100, "a/");
  AddLyric(page.events, 200, "b/");
  AddLyric(page.events, 300, "c");
  ASSERT_TRUE(page.Build());
  ASSERT_TRUE(page.layout.LayoutPage(page.Context(), 0));
  CLineIndex index;
  ASSERT_TRUE(index.Build(page.layout));
  ASSERT_EQ(index.GetCount(), 3u);
  const std::pair<std::int64_t, int> cases[] = {{0, 1}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {999, 3}};
  for (const auto& [time, line] : cases) EXPECT_EQ(index.LineAt(time), line) << time;
}

TEST(CLyricPageLayout, RelayoutKeepsTheCurrentLineInView) {
  Page page(1252, 2);
  for (int i = 0; i < 4; ++i) AddLyric(page.events, i * 100, std::string(1, char('a' + i)) + "/");
  ASSERT_TRUE(page.Build());
  // Two lines to a page put "a" and "b" on the first, which ends at 100, so time 150 falls on the
  // page of "c" and "d".
  ASSERT_TRUE(page.layout.LayoutPageAt(page.Context(), 0, 150));
  ASSERT_EQ(page.Items(), "1:c 2:d");
  CLineIndex index;
  ASSERT_TRUE(index.Build(page.layout));
  // Kept from its own start when the time lies on it...
  ASSERT_TRUE(page.layout.RelayoutAtLine(page.Context(), index, 2, false, 250));
  EXPECT_EQ(page.Items(), "1:c 2:d");
  // ...and from the current line in the two-page display.
  ASSERT_TRUE(index.Build(page.layout));
  ASSERT_TRUE(page.layout.RelayoutAtLine(page.Context(), index, 2, true, 250));
  EXPECT_EQ(page.Items(), "1:d");
  // A layout that never held a page has no line to keep, so the call must fail even with an index
  // that is filled.
  CLyricPageLayout empty;
  EXPECT_FALSE(empty.RelayoutAtLine(page.Context(), index, 1, false, 0));
}
