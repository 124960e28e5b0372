// The lyric markup parser: the cases of the lyric format, one table, plus ruby links, times,
// voice parts and the event list's order.
#include "plugins/lyrics/CLyricElementList.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"

#include <gtest/gtest.h>

using namespace lyrics;
using namespace lyricstest;

namespace {

// One row of the table. `expected` is the element list as Describe prints it, with a space between
// elements: "/" is a line break, "_" a space, "%" a wrap mark, "c:" a bracket or similar character
// standing alone, "[C]" a chord, and "r:...@n" a ruby whose word is element n.
struct ParseCase {
  const char* what;
  int codePage;
  std::vector<std::pair<std::int64_t, std::string>> events;  ///< (time, meta data)
  const char* expected;
};

std::string Lyric(const std::string& text) { return MetaData(0x05, text); }

} // namespace

TEST(CLyricElementList, ParsesTheLyricMarkup) {
  // One character of two bytes, and below it two characters of two bytes each, so a parser that
  // went byte by byte would cut them.
  const std::string kan = "\x8A\xBF";          // 漢
  const std::string kana = "\x82\xA9\x82\xF1";  // かん
  // Some rows turn on single bytes. The trail byte 0x5E of "\x81\x5E" is also "^", which would
  // become a space if read alone. In the wide-space row "b" is a separate literal because it would
  // otherwise be taken as a further digit of the \x40 escape. In the chord rows the break shares
  // its time with a chord, which the event list puts first, and yet the break comes out before
  // that chord if a line is already open.
  const ParseCase cases[] = {
      {"two syllables with a break", 1252, {{0, Lyric("a/b")}}, "a / b"},
      {"two breaks in a row give one", 1252, {{0, Lyric("a//b")}}, "a / b"},
      {"two carets give one space", 1252, {{0, Lyric("a^^b")}}, "a _ b"},
      {"an escaped caret is a character", 1252, {{0, Lyric("a\\^b")}}, "a^b"},
      {"a tab at the start", 1252, {{0, Lyric(">a")}}, "TAB a"},
      {"a tab after a word is a space", 1252, {{0, Lyric("a>b")}}, "a _ b"},
      {"escaped n and t", 1252, {{0, Lyric("a\\nb\\tc")}}, "a / b _ c"},
      {"a wrap mark", 1252, {{0, Lyric("a%b")}}, "a % b"},
      {"brackets in 1252 are characters", 1252, {{0, Lyric("a[b]")}}, "a c:[ b c:]"},
      {"a ruby in 932", 932, {{0, Lyric(kan + "[" + kana + "]")}}, "\x8A\xBF r:\x82\xA9\x82\xF1@0"},
      {"a bracket of the other kind does not close", 932, {{0, Lyric(kan + "(" + kana + "]x)")}},
       "\x8A\xBF r:\x82\xA9\x82\xF1x@0"},
      {"the wide space", 932, {{0, Lyric("a\x81\x40\x81\x40" "b")}}, "a __ b"},
      {"a lead byte keeps its trail byte", 932, {{0, Lyric("\x81\x5E")}}, "\x81\x5E"},
      {"a header tag before any text is skipped", 1252,
       {{0, Lyric("{#title=X}")}, {10, Lyric("a")}}, "a"},
      {"a tag after the first word is parsed", 1252, {{0, Lyric("a")}, {10, Lyric("{#t}")}},
       "a c:{ c:# t c:}"},
      {"a break at a chord's time goes before the chord", 1252,
       {{0, Lyric("a")}, {480, ChordData(0x31, 0)}, {480, Lyric("/b")}}, "a / [C] b"},
      {"a break after text of its own time stays at the end", 1252,
       {{480, ChordData(0x31, 0)}, {480, Lyric("a/")}}, "[C] a /"},
      {"tabs ignored after an &x cue", 1252, {{0, MetaData(0x07, "&x")}, {0, Lyric(">a")}}, "a"},
      {"tabs ignored after an &w cue", 1252, {{0, MetaData(0x07, "&w")}, {0, Lyric(">a")}}, "a"},
      {"another cue takes tabs back", 1252,
       {{0, MetaData(0x07, "&x")}, {5, MetaData(0x07, "&m")}, {10, Lyric(">a")}}, "TAB a"},
      {"a break at the first chord's time adds nothing", 1252,
       {{480, ChordData(0x31, 0)}, {480, Lyric("/b")}}, "[C] b"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Events, source and element list are new for every row, so a voice cue such as "&x" cannot
    // change how the next row treats tabs.
    CSongEventList events;
    for (const auto& [time, data] : c.events) AddMeta(events, time, data);
    FakeElementSource source(c.codePage);
    CLyricElementList list;
    ASSERT_TRUE(list.Build(source, &events));
    // A mismatch here lets the remaining rows run, while a failed Build above ends the whole test.
    EXPECT_EQ(Describe(list), c.expected);
  }
}

TEST(CLyricElementList, RubyAndWordLinkBothWaysAndElementsKeepTheirEventTime) {
  CSongEventList events;
  AddLyric(events, 100, "x/");
  AddLyric(events, 200, "\x8A\xBF[\x82\xA9]");
  FakeElementSource source(932);
  CLyricElementList list;
  ASSERT_TRUE(list.Build(source, &events));
  // The event at 100 gives elements 0 and 1, the event at 200 gives the word at 2 and its ruby at
  // 3; the indexes below rest on this order.
  ASSERT_EQ(Describe(list), "x / \x8A\xBF r:\x82\xA9@2");
  EXPECT_EQ(list.GetAt(2)->rubyLink, 3);
  EXPECT_EQ(list.GetAt(3)->baseLink, 2);
  EXPECT_EQ(list.GetAt(1)->time, 100);
  EXPECT_EQ(list.GetAt(3)->time, 200);
  // The count is 1 for a list with a single break, although there is text on both sides of it.
  EXPECT_EQ(list.LineCount(), 1u);
}

TEST(CLyricElementList, VoicePartsFollowTheirCuesAndAChangeBreaksTheLine) {
  CSongEventList events;
  AddLyric(events, 0, "a");
  AddMeta(events, 100, MetaData(0x07, "&m"));
  AddLyric(events, 100, "b");
  FakeElementSource source;
  CLyricElementList list;
  ASSERT_TRUE(list.Build(source, &events));
  // The first voice cue (searched from the second event on) is in force from the start.
  ASSERT_EQ(Describe(list), "a b");
  // The cue at 100 therefore changes nothing: "a" and "b" are both in part 1, and no break is put
  // between them.
  EXPECT_EQ(list.GetAt(0)->voicePart, 1);

  // Here "&f" is the first cue found, so "a" and "x" are in part 2 although they come before it.
  // "&?" then ends the part, and the break before "b" comes from that change, as no lyric contains
  // a "/".
  CSongEventList later;
  AddLyric(later, 0, "a");
  AddLyric(later, 50, "x");
  AddMeta(later, 100, MetaData(0x07, "&f"));
  AddMeta(later, 200, MetaData(0x07, "&?"));
  AddLyric(later, 200, "b");
  // The same list is built a second time, so Build has to replace the elements of the first song.
  ASSERT_TRUE(list.Build(source, &later));
  EXPECT_EQ(Describe(list), "a x / b") << "part 2 to none starts a new line";
  EXPECT_EQ(list.GetAt(0)->voicePart, 2);
  // Index 3, because the added break is element 2.
  EXPECT_EQ(list.GetAt(3)->voicePart, kNoVoicePart);
}

TEST(CLyricElementList, ChordsComeFirstAtTheirTimeAndAreRespelled) {
  CSongEventList events;
  AddLyric(events, 0, "a");
  AddMeta(events, 0, ChordData(0x35, 10));  // Gm7, sorted before the lyric of its time
  FakeElementSource source;
  CLyricElementList list;
  ASSERT_TRUE(list.Build(source, &events));
  EXPECT_EQ(Describe(list), "[Gm7] a");
  // Moving the source by two semitones turns G into A; RespellChords must renew the chord text in
  // place, without another Build.
  source.shift.transposition = 2;
  list.RespellChords(source);
  EXPECT_EQ(Describe(list), "[Am7] a");
}

TEST(CLyricElementList, RefusesWhatGivesNothing) {
  FakeElementSource source;
  CLyricElementList list;
  CSongEventList empty;
  EXPECT_FALSE(list.Build(source, nullptr));
  EXPECT_FALSE(list.Build(source, &empty));
  // This list is not empty, but a header tag before any text is skipped and a plain text event
  // gives no element, so there is still nothing to show.
  CSongEventList onlyTags;
  AddLyric(onlyTags, 0, "{#title=X}");
  AddMeta(onlyTags, 0, MetaData(0x01, "text"));
  EXPECT_FALSE(list.Build(source, &onlyTags));
}

TEST(CSongEventList, KeepsTimeOrderChordsFirstAndRemovesByIds) {
  CSongEventList list;
  // Added out of order on purpose: "a" has to move to the front, the chord has to pass the "b"
  // already stored at time 10, and "b" and "c" have to keep the order in which they were added.
  AddLyric(list, 10, "b");
  AddLyric(list, 0, "a");
  AddMeta(list, 10, ChordData(0x31, 0));
  AddLyric(list, 10, "c");
  ASSERT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list.GetAt(0)->Text(), "a");
  EXPECT_TRUE(IsChordEventData(list.GetAt(1)->Data()));
  EXPECT_EQ(list.GetAt(2)->Text(), "b");
  EXPECT_EQ(list.GetAt(3)->Text(), "c");
  // An index just past the end gives null.
  EXPECT_EQ(list.GetAt(4), nullptr);
  list.RemoveEvents(1, 1, 2);  // "a"
  EXPECT_EQ(list.GetCount(), 3u);
  // With kAny in all three places every remaining event matches.
  list.RemoveEvents(CSongEventList::kAny, CSongEventList::kAny, CSongEventList::kAny);
  EXPECT_EQ(list.GetCount(), 0u);
}
