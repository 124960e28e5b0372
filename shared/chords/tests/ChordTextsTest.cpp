/*
 * Checks the chord text tables at their first and last entries and just outside them, and the capo
 * table for both modes.
 */
#include "shared/chords/ChordTexts.h"

#include <gtest/gtest.h>

using namespace chords;

TEST(ChordTexts, NamesOfLettersAccidentalsAndTypes) {
  EXPECT_STREQ(LetterText(0), "C");
  EXPECT_STREQ(LetterText(6), "B");
  EXPECT_STREQ(LetterText(7), "-");
  EXPECT_STREQ(LetterText(-1), "-");
  EXPECT_EQ(AccidentalText(0), "");
  EXPECT_EQ(AccidentalText(2), "##");
  EXPECT_EQ(AccidentalText(-3), "bbb");
  // The run is capped at seven signs.
  EXPECT_EQ(AccidentalText(-40), "bbbbbbb");
  EXPECT_STREQ(ChordTypeText(0), "");
  EXPECT_STREQ(ChordTypeText(11), "m7b5");
  EXPECT_STREQ(ChordTypeText(27), "7(#9)");
  EXPECT_STREQ(ChordTypeText(34), "N.C.");
  EXPECT_STREQ(ChordTypeText(35), "----");
  // One past the last type gives the empty text, unlike 35, which has its own entry.
  EXPECT_STREQ(ChordTypeText(36), "");
}

TEST(ChordTexts, DefaultCapoByKey) {
  EXPECT_EQ(DefaultCapo(-7, false), 2);
  // Index -1 + 7 = 6 in the major table.
  EXPECT_EQ(DefaultCapo(-1, false), 3);
  EXPECT_EQ(DefaultCapo(6, false), 4);
  // The minor table at index 4.
  EXPECT_EQ(DefaultCapo(-3, true), 3);
  EXPECT_EQ(DefaultCapo(7, true), 1);
  // Outside -7..7 the count wraps round the 15 keys: 8 reads as -7, -8 as 7.
  EXPECT_EQ(DefaultCapo(8, false), DefaultCapo(-7, false));
  EXPECT_EQ(DefaultCapo(-8, true), DefaultCapo(7, true));
}
