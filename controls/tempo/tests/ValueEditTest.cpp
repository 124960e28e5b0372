// The value box's formats, limits and reading of typed text.
#include "controls/tempo/CValueEdit.h"

#include <QTest>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tempo {
namespace {

TEST(CValueEdit, ShowsValuesInItsFormatWithinItsLimits) {
  // The boxes get no commit callback, since values set by the program are only formatted and
  // clamped here.
  CValueEdit percent(nullptr, 109, QRect(), 10, 200, 1046, true, nullptr);
  CValueEdit signedBox(nullptr, 108, QRect(), -12, 12, 1047, false, nullptr);
  struct Case {
    CValueEdit* box;
    const char* text;
    const char* shown;
  };
  // Text without a leading number counts as 0, so "abc" becomes the lower limit, "10%". The sign
  // is shown for positive values only in the box without percent, and 0 stays bare.
  const Case cases[] = {
      {&percent, "85", "85%"},   {&percent, "100", "100%"}, {&percent, "250", "200%"},
      {&percent, "abc", "10%"},  {&percent, "-3", "10%"},   {&signedBox, "-5", "-5"},
      {&signedBox, "0", "0"},    {&signedBox, "7", "+7"},   {&signedBox, "+13", "+12"},
      {&signedBox, "99999999999999999999", "+12"},          {&signedBox, "-99999999999999999999", "-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.box->SetValueText(c.text);
    EXPECT_EQ(c.box->text().toStdString(), c.shown);
  }
}

// Leading blanks and a sign are accepted and reading stops at the first other character. Numbers
// too large for an int stop at its ends instead of wrapping, so clamping them afterwards picks the
// correct limit.
TEST(CValueEdit, ReadsTheLeadingNumberAsTheCLibraryDoesWithoutOverflow) {
  EXPECT_EQ(CValueEdit::LeadingNumber("  42%"), 42);
  EXPECT_EQ(CValueEdit::LeadingNumber("+7x"), 7);
  EXPECT_EQ(CValueEdit::LeadingNumber("x7"), 0);
  EXPECT_EQ(CValueEdit::LeadingNumber("99999999999999999999"), INT_MAX);
  EXPECT_EQ(CValueEdit::LeadingNumber("-99999999999999999999"), INT_MIN);
}

TEST(CValueEdit, RefusedCharactersBeepEachAndAreNotInserted) {
  // Declared before the box, whose callback refers to it.
  std::vector<unsigned> commits;
  CValueEdit box(nullptr, 109, QRect(0, 0, 45, 17), 10, 200, 1046, true, [&](unsigned m) { commits.push_back(m); });
  int beeps = 0;
  // Counts beeps in place of sounding them.
  box.SetBeep([&] { ++beeps; });
  box.SetValueText("100");
  QTest::keyClicks(&box, QStringLiteral("abc"));
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(box.text().toStdString(), "100%");
  EXPECT_FALSE(box.Editing());
  EXPECT_TRUE(commits.empty());
  // An accepted character opens the edit; Enter sends the commit message at once.
  QTest::keyClicks(&box, QStringLiteral("5"));
  EXPECT_TRUE(box.Editing());
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_FALSE(box.Editing());
  EXPECT_EQ(commits, (std::vector<unsigned>{1046}));
  // Still three: neither the accepted digit nor Enter beeps.
  EXPECT_EQ(beeps, 3);
}

} // namespace
} // namespace tempo
