// The steps of the rule program around the main rule.
#include <gtest/gtest.h>

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/Pipeline.h"

namespace chordrules {

TEST(Pipeline, ShortNotesBecomeRestsUnlessTiedOn)
{
  struct Case {
    const char* in;
    const char* out;
  };
  // The limit is inclusive: 6 ticks become a rest, 7 stay. A short note is spared when the next
  // note continues it with flag 1, or when it carries flag 1 itself. The length survives in the
  // rest, so the bar keeps its sum.
  const Case cases[] = {
      {"[[0,[C,4],6],[0,[D,4],48]]", "[[0,[R,0],6],[0,[D,4],48]]"},
      {"[[0,[C,4],6],[1,[C,4],42]]", "[[0,[C,4],6],[1,[C,4],42]]"},
      {"[[0,[C,4],7]]", "[[0,[C,4],7]]"},
      {"[[1,[C,4],6]]", "[[1,[C,4],6]]"},
      {"[[0,[D,4],48],[0,[C,4],3]]", "[[0,[D,4],48],[0,[R,0],3]]"},
      {"[]", "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NoteListShortNotesToRests(c.in), c.out);
  }
}

TEST(Pipeline, OctaveLeapsAreSmoothed)
{
  struct Case {
    const char* in;
    const char* out;
  };
  // Two notes alone stay as they are. In the longer lists the C4 before the leap is raised to C5,
  // while the fall from C5 back to C4 at the end of the last row remains.
  const Case cases[] = {
      {"[[0,[C,4],48],[0,[C,5],48]]", "[[0,[C,4],48],[0,[C,5],48]]"},
      {"[[0,[E,4],48],[0,[C,4],48],[0,[C,5],48],[0,[D,5],48]]",
       "[[0,[E,4],48],[0,[C,5],48],[0,[C,5],48],[0,[D,5],48]]"},
      {"[[0,[C,4],48],[0,[C,5],48],[0,[C,4],48]]",
       "[[0,[C,5],48],[0,[C,5],48],[0,[C,4],48]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NoteListSmoothOctaveLeaps(c.in), c.out);
  }
}

TEST(Pipeline, PitchRunCount)
{
  // The rest is skipped and does not break a run, so the two Cs around it count once: C, D, C
  // gives 3.
  EXPECT_EQ(NoteListPitchRunCount(
                "[[0,[C,4],48],[0,[R,0],48],[0,[C,4],48],[0,[D,4],48],[0,[C,4],48]]"),
            3);
  EXPECT_EQ(NoteListPitchRunCount("[]"), 0);
}

TEST(Pipeline, ChordsAreCheckedAgainstTheirSpan)
{
  struct Case {
    const char* melody;
    const char* chords;
    const char* out;
  };
  // Each chord is judged by the notes of its own span, with spans laid end to end. In the last row
  // the second chord covers ticks 96 to 192, where D and E sound, so C is dropped and E stays. An
  // empty chord takes a tone from its span, as D does, or holds an empty entry over a rest. A
  // rejected single tone becomes [R,0].
  const Case cases[] = {
      {"[[0,[C,4],96],[0,[E,4],96]]", "[[192,[[G,4]]]]", "[[192,[[G,4]]]]"},
      {"[[0,[C,4],48],[0,[D,4],48],[0,[E,4],96]]", "[[192,[[G,4]]]]", "[[192,[[R,0]]]]"},
      {"[[0,[C,4],96],[0,[E,4],96]]", "[[192,[[C,4],[E,4],[G,4]]]]", "[[192,[[C,4],[E,4]]]]"},
      {"[[0,[C,4],192]]", "[[192,[[C,4],[G,4]]]]", "[[192,[[C,4],[G,4]]]]"},
      {"[[0,[R,0],96],[0,[D,4],96]]", "[[96,[]],[96,[]]]", "[[96,[[]]],[96,[[D,4]]]]"},
      {"[[0,[C,4],96],[0,[D,4],48],[0,[E,4],48]]", "[[96,[[E,4]]],[96,[[C,4],[E,4]]]]",
       "[[96,[[E,4]]],[96,[[E,4]]]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chords);
    EXPECT_EQ(ChordListCheckAgainstMelody(c.melody, c.chords), c.out);
  }
}

TEST(Pipeline, SilentChordsGetTheFallbackTone)
{
  // The longest pitch fills the silent chord, here E with 96 ticks. In the next check both notes
  // last 48, and E4 is chosen over the earlier and higher C5.
  EXPECT_EQ(ChordListFillSilent("[[0,[C,4],48],[0,[E,4],96],[0,[G,4],48]]", "[[192,[[R,0]]]]"),
            "[[192,[[E,4]]]]");
  EXPECT_EQ(ChordListFillSilent("[[0,[C,5],48],[0,[E,4],48]]", "[[96,[[R,0]]]]"),
            "[[96,[[E,4]]]]");
  // With nothing but rests there is no tone to fall back on. The chord stays silent, and its
  // length is the sum of the rests, 48 + 24 = 72 in the next check.
  EXPECT_EQ(ChordListFillSilent("[[0,[R,0],96]]", "[[96,[[R,0]]]]"), "[[96,[[R,0]]]]");
  EXPECT_EQ(FallbackChordTone("[[0,[R,0],48],[0,[R,0],24]]"), "[[72,[[R,0]]]]");
  // Sorted upward by the second value; among equals the later entry comes first, so c precedes a.
  EXPECT_EQ(TermListMapAccumulate("[[a,3],[b,1],[c,3],[d,2]]"), "[[b,1],[d,2],[c,3],[a,3]]");
  int maximum = 0;
  // Durations that are all zero have no maximum, and the longest names are then an empty list.
  // Tied names are all returned, as D and E below.
  EXPECT_FALSE(NameDurationsMax("[[C,0],[D,0]]", maximum));
  EXPECT_EQ(NameDurationsLongest("[[C,0],[D,0]]"), "[]");
  EXPECT_EQ(NameDurationsLongest("[[C,48],[D,96],[E,96]]"), "[D,E]");
}

TEST(Pipeline, TritonesAreRemoved)
{
  struct Case {
    const char* in;
    const char* out;
  };
  // Six semitones make the tritone, as from C4 to F#4 or B3 to F4. In these rows the higher tone
  // goes even when it is listed first, and the other tones keep their order.
  const Case cases[] = {
      {"[[C,4],[F#,4]]", "[[C,4]]"},
      {"[[C,4],[E,4],[F#,4]]", "[[C,4],[E,4]]"},
      {"[[B,3],[F,4],[A,4]]", "[[B,3],[A,4]]"},
      {"[[C,4],[E,4],[G,4]]", "[[C,4],[E,4],[G,4]]"},
      {"[[F#,4],[C,4]]", "[[C,4]]"},
      {"[[R,0]]", "[[R,0]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ChordTonesDropTritone(c.in), c.out);
  }
  // Octaves are ignored when names are compared: C5 repeats the name of C4 and is dropped, and the
  // first one stays.
  EXPECT_EQ(ChordListDistinctNames("[[96,[[C,4],[E,4],[C,5]]]]"), "[[96,[[C,4],[E,4]]]]");
}

}  // namespace chordrules
