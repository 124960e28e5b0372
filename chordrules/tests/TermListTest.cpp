// The term runtime, pinned on its edge cases in text notation.
#include <gtest/gtest.h>

#include <string>

#include "chordrules/internal/TermList.h"

namespace chordrules {

// Pins how the list functions behave on terms held as plain text, where "[a,[b,c]]" is a list of
// two elements and nothing is parsed into a tree. The tests favour the edges: empty lists, empty
// elements, indexes out of range and texts without proper brackets. Many functions return a bool
// and write an out parameter, and the checks after a false result show that the out text is still
// set, often to "[]" or to the unchanged list. The last test covers the fixed capacity at which
// long texts are cut, which the list walks must survive.
TEST(TermList, SplitsAtTheFirstTopLevelComma)
{
  struct Case {
    const char* list;
    const char* head;
    const char* tail;
  };
  // The first character is dropped unchecked, which is why "abc" yields "bc". A head of "[]" can
  // mean an empty list or an empty first element, as the third and fifth rows show.
  const Case cases[] = {
      {"[a,[b,c],d]", "a", "[[b,c],d]"},
      {"[[a,b]]", "[a,b]", "[]"},
      {"[]", "[]", "[]"},
      {"[x]", "x", "[]"},
      {"[[],[]]", "[]", "[[]]"},
      {"[[a,b],[c", "[a,b]", "[[c"},  // a text cut at the capacity: no crash, no loop
      {"abc", "bc", "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const TermSplit split = TermListSplit(c.list);
    EXPECT_EQ(split.head, c.head);
    EXPECT_EQ(split.tail, c.tail);
  }
}

TEST(TermList, LengthCountsTopLevelCommas)
{
  struct Case {
    const char* list;
    int length;
  };
  // The count is the top-level commas plus one, with "[]" as the exception at 0. Hence the empty
  // text counts as one element, and the comma inside [b,c] adds nothing.
  const Case cases[] = {{"[[],[]]", 2}, {"[]", 0}, {"abc", 1}, {"", 1}, {"[a,[b,c],d]", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(TermListLength(c.list), c.length);
  }
}

TEST(TermList, NthOnEmptyAndOutOfRange)
{
  struct Case {
    int n;
    const char* list;
    const char* out;
    bool result;
  };
  // Indexes start at 1, and anything below that reads the first element. Index 1 of "[]" succeeds
  // with "[]", so a true result does not prove that the list had an element.
  const Case cases[] = {
      {2, "[]", "[]", false}, {1, "[]", "[]", true}, {0, "[a,b]", "a", true},
      {-3, "[a,b]", "a", true}, {2, "[a,[b,c]]", "[b,c]", true}, {3, "[a,b]", "[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " " + c.list);
    // Preset to a text no row expects, to show that a failed lookup overwrites it with "[]".
    Term out = "unchanged";
    EXPECT_EQ(TermListNth(c.n, c.list, out), c.result);
    EXPECT_EQ(out, c.out);
  }
}

TEST(TermList, AppendAndPrependRefuseOrKeepEmptyElements)
{
  Term out;
  // The element comes first and the list second. An empty element is refused by a list that has
  // elements, yet the next check shows "[]" accepting it and becoming "[[]]".
  EXPECT_FALSE(TermListAppendElement("[]", "[a]", out));
  EXPECT_EQ(out, "[a]");
  EXPECT_TRUE(TermListAppendElement("[]", "[]", out));
  EXPECT_EQ(out, "[[]]");
  EXPECT_TRUE(TermListAppendElement("", "[]", out));
  EXPECT_EQ(out, "[]");
  EXPECT_FALSE(TermListAppendElement("", "[a]", out));
  EXPECT_EQ(out, "[a]");
  // Unlike appending, prepending keeps an empty element in front of a filled list; only the empty
  // text is refused.
  EXPECT_TRUE(TermListPrepend("[]", "[a]", out));
  EXPECT_EQ(out, "[[],a]");
  EXPECT_FALSE(TermListPrepend("", "[a]", out));
  EXPECT_EQ(out, "[a]");
  EXPECT_EQ(TermListAppend("[x,y]", "[z]"), "[x,y,z]");
  EXPECT_EQ(TermListAppend("[]", "[z]"), "[z]");
  EXPECT_EQ(TermListAppend("[x]", "[]"), "[x]");
}

TEST(TermList, MemberOfEmptyListIsTheEmptyList)
{
  // Agrees with the split, which gives "[]" as the head of an empty list.
  EXPECT_TRUE(TermListMember("[]", "[]"));
  EXPECT_TRUE(TermListMember("[C,4]", "[[D,4],[C,4]]"));
  EXPECT_FALSE(TermListMember("[C#,4]", "[[Db,4]]"));  // compared as text, never normalised
}

TEST(TermList, TakeWithinAndBeyondTheLength)
{
  Term first;
  Term rest;
  // Asking for too many gives the same two texts as asking for exactly all; only the returned bool
  // tells them apart.
  EXPECT_FALSE(TermListTake("[a,b]", 3, first, rest));
  EXPECT_EQ(first, "[a,b]");
  EXPECT_EQ(rest, "[]");
  EXPECT_TRUE(TermListTake("[a,b]", 2, first, rest));
  EXPECT_EQ(first, "[a,b]");
  EXPECT_EQ(rest, "[]");
  EXPECT_TRUE(TermListTake("[a,[b,c],d]", 2, first, rest));
  EXPECT_EQ(first, "[a,[b,c]]");
  EXPECT_EQ(rest, "[d]");
  // Zero is refused and hands back the whole list as first, not an empty one.
  EXPECT_FALSE(TermListTake("[a,b]", 0, first, rest));
  EXPECT_EQ(first, "[a,b]");
}

TEST(TermList, WalksAndReorders)
{
  EXPECT_EQ(TermListReverse("[a,[b,c],d]"), "[d,[b,c],a]");
  EXPECT_EQ(TermListReverse("[]"), "[]");
  EXPECT_EQ(TermListRotate("[a,b,c]", 1), "[b,c,a]");
  // The count wraps at the length: 4 steps on three elements equal 1.
  EXPECT_EQ(TermListRotate("[a,b,c]", 4), "[b,c,a]");
  EXPECT_EQ(TermListRotate("[a]", 2), "[a]");
  // Only neighbours that are equal merge, so the last a stays; TermListDistinct below drops
  // repeats at any distance.
  EXPECT_EQ(TermListCollapseRuns("[a,a,b,a]"), "[a,b,a]");
  EXPECT_EQ(TermListCollapseRuns("[]"), "[]");
  Term out;
  EXPECT_TRUE(TermListDistinct("[a,b,a,c,b]", out));
  EXPECT_EQ(out, "[a,b,c]");
  EXPECT_FALSE(TermListDistinct("[]", out));
  EXPECT_EQ(out, "[]");
}

TEST(TermList, ColumnsSkipShortElementsUnlessStillEmpty)
{
  EXPECT_EQ(TermListColumn(1, "[[0,[C,3],48],[0,[R,0],24]]"), "[0,0]");
  EXPECT_EQ(TermListColumn(2, "[[0,[C,3],48],[0,[R,0],24]]"), "[[C,3],[R,0]]");
  EXPECT_EQ(TermListColumn(3, "[[0,[C,3],48],[0,[R,0],24]]"), "[48,24]");
  // The short first element leaves no gap, so a column can be shorter than its list and its
  // positions need not match the list's.
  EXPECT_EQ(TermListColumn(3, "[[a,b],[c,d,e]]"), "[e]");
  // With no element long enough the result is "[[]]", which has length 1 and is not the empty
  // list.
  EXPECT_EQ(TermListColumn(3, "[[a,b]]"), "[[]]");
  EXPECT_EQ(TermListColumn(3, "[]"), "[]");
}

TEST(TermList, LookupPickAndPairing)
{
  Term out;
  // Returns the whole pair, and the first match wins: [G,3], not [G,4].
  EXPECT_TRUE(PairListLookup("G", "[[C,3],[G,3],[G,4]]", out));
  EXPECT_EQ(out, "[G,3]");
  EXPECT_FALSE(PairListLookup("A", "[[C,3]]", out));
  EXPECT_EQ(out, "[]");
  EXPECT_EQ(PickLargerOfTwo("a", 2, "b", 1), "[a]");
  EXPECT_EQ(PickLargerOfTwo("a", 1, "b", 2), "[b]");
  // A tie keeps both, so callers may get a list of one or two.
  EXPECT_EQ(PickLargerOfTwo("a", 1, "b", 1), "[a,b]");
  EXPECT_EQ(TermListPairWith("a", "[b,c]"), "[[a,b],[a,c]]");
  EXPECT_EQ(TermListPrependEach("a", "[[b,c],[b,d]]"), "[[a,b,c],[a,b,d]]");
  TermSlotRecord slots;
  // Makes slots that the unpacking leaves alone visible: two elements do not touch slot 2, whereas
  // the empty list writes "[]" as far as slot 15.
  slots.fill("old");
  TermListUnpack(slots, "[x,y]");
  EXPECT_EQ(slots[0], "x");
  EXPECT_EQ(slots[1], "y");
  EXPECT_EQ(slots[2], "old");
  TermListUnpack(slots, "[]");
  EXPECT_EQ(slots[15], "[]");
  const IntTextInt fields = TermListGetIntTextInt("[7,[C,4],48]");
  EXPECT_EQ(fields.i, 7);
  EXPECT_EQ(fields.text, "[C,4]");
  EXPECT_EQ(fields.j, 48);
}

namespace {

// Builds "[a,b,...]" with n distinct one-letter elements; n must stay within 26 to remain in the
// alphabet.
Term Letters(int n)
{
  Term list = "[]";
  for (int i = 0; i < n; ++i) {
    list = Appended(list, std::string(1, static_cast<char>('a' + i)));
  }
  return list;
}

}  // namespace

TEST(TermList, CombinationsCapTheirInput)
{
  Term out;
  EXPECT_TRUE(TermListPairs("[a,b,c]", out));
  EXPECT_EQ(out, "[[a,b],[a,c],[b,c]]");
  EXPECT_TRUE(TermListPairs("[a,b]", out));
  EXPECT_EQ(out, "[[a,b]]");
  EXPECT_FALSE(TermListPairs("[]", out));
  EXPECT_EQ(out, "[]");
  EXPECT_TRUE(TermListPairs(Letters(14), out));
  // 66 is 12 * 11 / 2, so only the first 12 of the 14 letters are paired.
  EXPECT_EQ(TermListLength(out), 66);
  EXPECT_FALSE(TermListMember("[a,m]", out));  // the 13th element takes no part
  EXPECT_TRUE(TermListTriples("[a,b,c,d]", out));
  EXPECT_EQ(out, "[[a,b,c],[a,b,d],[a,c,d],[b,c,d]]");
  // Too few elements for a triple is no failure: the whole list comes back as the single entry.
  EXPECT_TRUE(TermListTriples("[a,b]", out));
  EXPECT_EQ(out, "[[a,b]]");
  EXPECT_TRUE(TermListTriples(Letters(10), out));
  // 56 is 8 * 7 * 6 / 6, so triples use only the first 8 of the 10 letters, a lower cap than for
  // pairs.
  EXPECT_EQ(TermListLength(out), 56);
}

TEST(TermList, NumbersAndReading)
{
  struct Case {
    const char* text;
    int value;
  };
  // Reading skips leading blanks and stops at the first character that is not part of the number.
  // Text without a number reads as 0, the same as a real zero.
  const Case reads[] = {{"48", 48}, {"-1", -1}, {"[]", 0}, {"5/2", 5}, {"  7x", 7}, {"abc", 0}};
  for (const Case& c : reads) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadInt(c.text), c.value);
  }
  EXPECT_EQ(TermListSum("[48,24,-2]"), 70);
  EXPECT_EQ(TermListSum("[]"), 0);
  int g = 0;
  // All zeros succeed with 0, so a caller that divides by the result must rule that out; the empty
  // list fails but sets 1.
  EXPECT_TRUE(TermListGcd("[0,0]", g));
  EXPECT_EQ(g, 0);
  EXPECT_TRUE(TermListGcd("[-4,6]", g));
  EXPECT_EQ(g, 2);
  EXPECT_TRUE(TermListGcd("[9]", g));
  EXPECT_EQ(g, 9);
  EXPECT_FALSE(TermListGcd("[]", g));
  EXPECT_EQ(g, 1);
  EXPECT_EQ(IntGcd(12, 0), 12);
}

TEST(TermList, FractionPlusHalfInLowestTerms)
{
  struct Case {
    const char* text;
    const char* result;
    int whole;
  };
  // whole describes the input, not the sum: 5/2 gives the whole number 3 but has whole 0, while 3
  // gives 7/2 and has 1.
  const Case cases[] = {{"3", "7/2", 1}, {"5/2", "3", 0}, {"1/2", "1", 0}, {"0", "1/2", 1},
                        {"7/4", "9/4", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FractionRecord r = FractionPlusHalf(c.text);
    EXPECT_EQ(r.input, c.text);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.whole, c.whole);
  }
}

TEST(TermText, CutsLongTextsAtTheCapacity)
{
  const std::string long3000(3000, 'x');
  EXPECT_EQ(Fmt("%s", long3000.c_str()).size(), 2899u);
  EXPECT_EQ(Bounded(long3000), std::string(2899, 'x'));
  Term list = "[a]";
  // Each append adds three characters, so about 965 of them fill the 2899 and the rest work on a
  // text already cut. The bound of 900 below leaves room for how its end is cut.
  for (int i = 0; i < 2000; ++i) {
    list = Appended(list, "bb");
  }
  EXPECT_EQ(list.size(), 2899u);
  EXPECT_GT(TermListLength(list), 900);  // an unbalanced text is still walked safely
  EXPECT_NE(TermListReverse(list), "");
}

}  // namespace chordrules
