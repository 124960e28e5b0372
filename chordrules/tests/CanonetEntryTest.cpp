// The entry: argument records to terms, the long-melody path and the result record.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "chordrules/CanonetEntry.h"
#include "chordrules/RuleTrace.h"
#include "chordrules/internal/ArgumentTerms.h"
#include "chordrules/tests/CanonetCall.h"

namespace chordrules {

// The result holds its total count, the number of records, then per record 13, the start fraction,
// the length fraction, the tone count and the tones. Half a bar of rest (pitch 255, 1/2) in a 1/1
// segment gives one record at 0/1, lasting 1/1, with the single tone 13.
TEST(CanonetEntry, EmptySegmentGetsTheRestChord)
{
  RuleTrace trace;
  const CanonetCall call{.current = {6, 1, 255, 1, 2, 0}};
  EXPECT_EQ(call.Run(), (std::vector<int32_t>{9, 1, 13, 0, 1, 1, 1, 1, 13}));
  EXPECT_TRUE(trace.Contains("OtherCountFamily.RunsAsChord"));
}

// Chords of 96 ticks last 1/2, so the second starts at 2 + 1/2 = 5/2. Octaves are dropped: [G,3],
// [B,3], [D,4] become 7, 11, 2.
TEST(CanonetEntry, WritesTheWorkedExampleRecords)
{
  std::array<int32_t, 100> result{};
  CanonetWriteResult({2, 1}, {1, 1}, "[[96,[[C,3],[E,3],[G,3]]],[96,[[G,3],[B,3],[D,4]]]]",
                     result);
  const std::vector<int32_t> expected = {20, 2, 13, 2, 1, 1, 2, 3, 0, 4, 7,
                                         13, 5, 2, 1, 2, 3, 7, 11, 2};
  EXPECT_EQ(std::vector<int32_t>(result.begin(), result.begin() + 20), expected);
}

// 48 ticks make 1/4, so the second chord starts there. Its empty pitch list still gets a record,
// with tone count 0: 2 + 7 + 6 = 15 integers.
TEST(CanonetEntry, PlacesQuarterSpansWithinAHalfMeasure)
{
  std::array<int32_t, 100> result{};
  CanonetWriteResult({0, 1}, {1, 2}, "[[48,[[C,4]]],[48,[]]]", result);
  const std::vector<int32_t> expected = {15, 2, 13, 0, 1, 1, 4, 1, 0, 13, 1, 4, 1, 4, 0};
  EXPECT_EQ(std::vector<int32_t>(result.begin(), result.begin() + 15), expected);
}

TEST(CanonetEntry, RecordsThatDoNotFitAreLeftOut)
{
  Term chords = "[]";
  for (int i = 0; i < 20; ++i) {
    // The closing bracket is cut off before the next chord is appended, which keeps the list well
    // formed.
    chords = chords == "[]" ? "[[12,[[C,4],[E,4]]]]" : chords.substr(0, chords.size() - 1) +
                                                          ",[12,[[C,4],[E,4]]]]";
  }
  std::array<int32_t, 100> result{};
  CanonetWriteResult({0, 1}, {1, 1}, chords, result);
  EXPECT_EQ(result[1], 12);  // 12 records of 8 integers fit after the two counts
  EXPECT_EQ(result[0], 98);
  // The twelfth record opens at 2 + 11 * 8 = 90.
  EXPECT_EQ(result[90], 13);
}

TEST(CanonetEntry, ZeroLengthChordListGivesNoRecord)
{
  std::array<int32_t, 100> result{};
  CanonetWriteResult({0, 1}, {1, 1}, "[[0,[[R,0]]]]", result);
  EXPECT_EQ(result[0], 2);
  EXPECT_EQ(result[1], 0);
}

TEST(CanonetEntry, ConvertsBoxesTonesAndTriples)
{
  int ticks = 0;
  // 3/8 of 192 ticks is 72. Position 1 gives a leading 0 in the term; position 2, in the next box,
  // gives 1.
  const std::array<int32_t, 5> box = {3, 62, 3, 8, 1};
  EXPECT_EQ(CanonetNoteBoxTerm(box, ticks), "[0,[D,3],72]");
  EXPECT_EQ(ticks, 72);
  const std::array<int32_t, 5> tied = {4, 60, 1, 3, 2};  // value 3 counts as a quarter
  EXPECT_EQ(CanonetNoteBoxTerm(tied, ticks), "[1,[C,3],48]");
  const std::array<int32_t, 5> rest = {1, 255, 1, 2, 0};
  EXPECT_EQ(CanonetNoteBoxTerm(rest, ticks), "[0,[R,0],96]");
  // The first number counts itself. Tones come out in octave 4, 13 becomes the rest, and 12 adds
  // no tone.
  EXPECT_EQ(CanonetTonesToTerm(std::array<int32_t, 4>{4, 0, 4, 7}), "[[C,4],[E,4],[G,4]]");
  EXPECT_EQ(CanonetTonesToTerm(std::array<int32_t, 1>{1}), "[]");
  EXPECT_EQ(CanonetTonesToTerm(std::array<int32_t, 2>{2, 13}), "[[R,0]]");
  EXPECT_EQ(CanonetTonesToTerm(std::array<int32_t, 3>{3, 12, 2}), "[[D,4]]");
  // A denominator of 1 is dropped, but fractions are not reduced: 10/4 stays 10/4.
  EXPECT_EQ(CanonetFractionTerm(std::array<int32_t, 3>{3, 5, 2}), "5/2");
  EXPECT_EQ(CanonetFractionTerm(std::array<int32_t, 3>{3, 3, 1}), "3");
  EXPECT_EQ(CanonetFractionTerm(std::array<int32_t, 3>{3, 10, 4}), "10/4");
  EXPECT_EQ(CanonetMeterTerm(std::array<int32_t, 3>{3, 6, 8}), "(6/8)");
  EXPECT_EQ(CanonetSegmentTicks(std::array<int32_t, 3>{3, 6, 8}, std::array<int32_t, 3>{3, 1, 1}),
            144);
  Term out = "kept";
  // A count of 3 is not of the form 5n + 1, and the refusal must leave out untouched.
  EXPECT_FALSE(CanonetNoteBoxesToTerm(std::array<int32_t, 3>{3, 1, 60}, out));
  EXPECT_EQ(out, "kept");
  int code = 0;
  EXPECT_TRUE(CanonetToneCode("G#", code));
  EXPECT_EQ(code, 8);
  EXPECT_FALSE(CanonetToneCode("H", code));
}

// The missing ticks go in front as a rest, here 192 - 96 = 96; a segment that is already full
// stays as it is.
TEST(CanonetEntry, LeadingRestFillsTheSegment)
{
  EXPECT_EQ(CanonetLeadingRest(192, "[[0,[R,0],96]]"), "[[0,[R,0],96],[0,[R,0],96]]");
  EXPECT_EQ(CanonetLeadingRest(144, "[]"), "[[0,[R,0],144]]");
  EXPECT_EQ(CanonetLeadingRest(96, "[[0,[C,3],96]]"), "[[0,[C,3],96]]");
}

TEST(CanonetEntry, LongMelodyTakesTheLongestName)
{
  // 33 boxes: 96 ticks of C, 96 of G, 48 of rest and 30 further 1/64 rests (3 ticks each).
  CanonetCall call{.start = {3, 3, 2}, .length = {3, 2, 4}};
  // The 0 is a placeholder: AddBox overwrites the first element with the list's size.
  call.current = {0};
  call.AddBox(60, 1, 2);
  call.AddBox(67, 1, 2);
  call.AddBox(255, 1, 4);
  for (int i = 0; i < 30; ++i) {
    call.AddBox(255, 1, 64);
  }
  // C and G tie at 96 ticks and C, which comes first, wins. The term carries the sum of 330 ticks,
  // while the record below takes its length from the arguments: 2/4, written as 1/2.
  EXPECT_EQ(CanonetWholeMelodyPath(call.current), "[[330,[[C,4]]]]");
  EXPECT_EQ(call.Run(), (std::vector<int32_t>{9, 1, 13, 3, 2, 1, 2, 1, 0}));
}

TEST(CanonetEntry, LongMelodyOfRestsGivesTheRestTone)
{
  CanonetCall call;
  call.current = {0};
  for (int i = 0; i < 33; ++i) {
    call.AddBox(255, 1, 8);
  }
  // 33 boxes of 24 ticks make 792, yet the record still lasts the 1/1 of the length argument.
  EXPECT_EQ(CanonetWholeMelodyPath(call.current), "[[792,[[R,0]]]]");
  EXPECT_EQ(call.Run(), (std::vector<int32_t>{9, 1, 13, 0, 1, 1, 1, 1, 13}));
}

TEST(CanonetEntry, ThirtyTwoBoxesStillRunTheRules)
{
  CanonetCall call;
  call.current = {0};
  for (int i = 0; i < 32; ++i) {
    // A 1/32 box is 6 ticks, so 32 of them fill the 192-tick bar exactly.
    call.AddBox(60 + (i % 2) * 7, 1, 32);
  }
  RuleTrace trace;
  call.Run();
  EXPECT_FALSE(trace.Fired().empty());
  call.AddBox(60, 1, 32);
  trace.Clear();
  call.Run();
  EXPECT_TRUE(trace.Fired().empty());  // 33 boxes take the long-melody path
}

TEST(CanonetEntry, InvalidInputGivesNoRecord)
{
  struct Case {
    const char* what;
    CanonetCall call;
  };
  // A case changes one argument of the default call, so a failure points at that argument.
  const Case cases[] = {
      {"zero start denominator", CanonetCall{.start = {3, 1, 0}}},
      {"zero length denominator", CanonetCall{.length = {3, 1, 0}}},
      {"zero meter denominator", CanonetCall{.meter = {3, 4, 0}}},
      {"triple count not 3", CanonetCall{.start = {2, 0, 1}}},
      {"current count not 5n+1", CanonetCall{.current = {3, 1, 60}}},
      {"current count negative", CanonetCall{.current = {-4}}},
      {"pitch out of range", CanonetCall{.current = {6, 1, 300, 1, 4, 0}}},
      {"zero-length box", CanonetCall{.current = {6, 1, 60, 0, 4, 0}}},
      {"tone count 0", CanonetCall{.tones = {0}}},
      {"segment of 100 bars", CanonetCall{.length = {3, 100, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call.Run(), (std::vector<int32_t>{2, 0}));
  }
  // With all pointers null the call must simply return. With a result array it writes the two
  // counts and leaves the third integer at its fill value.
  CanonetEntry(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::array<int32_t, 100> result{};
  result.fill(-7);
  CanonetEntry(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, result.data());
  EXPECT_EQ(result[0], 2);
  EXPECT_EQ(result[1], 0);
  EXPECT_EQ(result[2], -7);
}

TEST(CanonetEntry, MalformedNeighbourCountsAsNone)
{
  // A count of 4 is not 5n + 1. That voids the call for the current melody, but for the previous
  // one it reads as no neighbour.
  CanonetCall withBad{.current = {6, 1, 60, 1, 1, 0}, .previous = {4, 1, 2, 3}};
  CanonetCall withNone{.current = {6, 1, 60, 1, 1, 0}};
  EXPECT_EQ(withBad.Run(), withNone.Run());
}

}  // namespace chordrules
