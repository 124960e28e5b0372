// Chord tone and tension tests, and the progression tables: every row parses, the declared row
// counts hold, the derived tables of modes 4 and 7.
#include "plugins/arranger/analysis/ChordTones.h"
#include "plugins/arranger/analysis/ProgressionTables.h"
#include "plugins/arranger/analysis/internal/ProgressionText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace arranger;

TEST(ChordTones, ChordToneAndExtendedTests) {
  struct Case {
    std::vector<int> set;
    int tonic, degree, type;
    bool tone, extended;
  } cases[] = {
      {{7, 11, 5}, 0, 7, 19, true, true},  // G7 tones
      {{9}, 0, 7, 19, false, true},        // the ninth of G7
      {{}, 0, 0, 0, true, true},           // an empty set passes
      {{10}, 0, 0, 34, true, true},        // no chord tones: only the seventh fits
      {{0}, 0, 0, 34, false, false},
      {{13}, 0, 0, 0, false, false},       // a rest tone fits no chord
      {{11}, 0, 0, 0, true, true},         // the major seventh of C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.degree);
    EXPECT_EQ(IsChordToneSet(c.set, c.tonic, c.degree, c.type), c.tone);
    EXPECT_EQ(IsExtendedChordToneSet(c.set, c.tonic, c.degree, c.type), c.extended);
  }
  EXPECT_EQ(ChordRoot(9, 5), 2);
}

TEST(ChordTones, TensionTest) {
  struct Case {
    std::vector<int> melody;
    int degree, type;
    bool passes;
  } cases[] = {
      {{2, 6}, 0, 0, false},   // ninth against a sharp eleventh
      {{2, 9}, 0, 0, true},    // ninth and sixth
      {{3, 5}, 0, 0, false},   // minor third over a major chord with the fourth
      {{11}, 0, 32, false},    // sus4 holds its fourth; the seventh conflicts
      {{0, 4, 7}, 0, 0, true}, // chord tones only
      {{10, 6}, 0, 8, false},  // minor seventh against the flat fifth
      {{1}, 0, 0, true},       // a lone flat ninth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.degree);
    EXPECT_EQ(PassesTensionTest(c.melody, 0, c.degree, c.type), c.passes);
  }
}

TEST(ProgressionTables, EveryRowParsesAndTheCountsHold) {
  for (std::size_t i = 0; i < internal::kProgressionTextCount; ++i) {
    const internal::ProgressionText& t = internal::kProgressionTexts[i];
    SCOPED_TRACE(t.name);
    std::vector<CAaChdPattern> major, minor;
    EXPECT_TRUE(ParseProgressionRows(t.major, 0, major));
    EXPECT_TRUE(ParseProgressionRows(t.minor, 1, minor));
    EXPECT_EQ(static_cast<int>(major.size()), t.majorRows);
    EXPECT_EQ(static_cast<int>(minor.size()), t.minorRows);
    const auto table = ProgressionTable(t.name);
    ASSERT_EQ(table.size(), major.size() + minor.size());
    EXPECT_TRUE(std::is_partitioned(table.begin(), table.end(),
                                    [](const CAaChdPattern& r) { return r.Minor() == 0; }));
  }
}

TEST(ProgressionTables, NotationAndDerivedTables) {
  std::vector<CAaChdPattern> rows;
  ASSERT_TRUE(ParseProgressionRows("I IIm7 V7 {I | VIm}", 0, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Chords()[1].degree, 2);
  EXPECT_EQ(rows[1].Chords()[1].type, 10);
  EXPECT_EQ(rows[1].Chords()[3].degree, 9);
  EXPECT_EQ(rows[1].Chords()[3].type, 8);
  EXPECT_FALSE(ParseProgressionRows("I Xsus", 0, rows));

  const auto t24 = ProgressionTable("T2-4");
  const auto firstMinor = std::find_if(t24.begin(), t24.end(), [](const auto& r) { return r.Minor(); });
  EXPECT_EQ(firstMinor - t24.begin(), 7);
  EXPECT_EQ(t24.end() - firstMinor, 4);
  EXPECT_EQ(firstMinor->Chords()[0].degree, 5) << "IVm V7 Im IVm";
  EXPECT_EQ(firstMinor->Chords()[0].type, 8);

  const auto t7 = ProgressionTable("T7-4.1a");
  ASSERT_EQ(t7.size(), 2u);
  const ChordStep major[] = {{0, 4}, {2, 22}, {8, 22}, {7, 22}};
  const ChordStep minor[] = {{3, 4}, {5, 25}, {11, 25}, {10, 25}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(t7[0].Chords()[k].degree, major[k].degree);
    EXPECT_EQ(t7[0].Chords()[k].type, major[k].type);
    EXPECT_EQ(t7[1].Chords()[k].degree, minor[k].degree);
    EXPECT_EQ(t7[1].Chords()[k].type, minor[k].type);
  }
  EXPECT_EQ(ProgressionTable("T4-1.1")[0].Chords()[0].type, 12) << "IIm becomes IImadd9";
  EXPECT_EQ(ProgressionTable("T4-4.3").size(), ProgressionTable("T3-4.3").size());
  EXPECT_TRUE(ProgressionTable("T9-1").empty());
}
