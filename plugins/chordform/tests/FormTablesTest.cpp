// The built-in fingering tables: the generator reproduces the checked-in source, every stored
// form keeps the table rules (checked by FormRules, which reads chord types from their texts),
// and the given rows are stored byte for byte.
#include "plugins/chordform/FingeringForm.h"
#include "plugins/chordform/FormTables.h"
#include "plugins/chordform/tests/FormRules.h"
#include "shared/chords/ChordTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace chordform {
namespace {

// Marks a muted string in the fret lists below. Fret 0 already means an open string, so the mark
// is negative and has to be tested before a fret is added to an open note.
constexpr int x = -1;
constexpr const char* kRoots[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

std::string ChordText(int root, int type) { return std::string(kRoots[root]) + chords::ChordTypeText(type); }

// Binary mode keeps the bytes as they are on disk, which an exact comparison needs. A file that
// cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(FormTables, GeneratorReproducesTheCheckedInSource) {
  const std::filesystem::path checkedIn = std::filesystem::path(ZOLM_CHORDFORM_SOURCE_DIR) / "FormTables.cpp";
  // The process id keeps test processes that run at the same time from writing to one output file.
  const std::filesystem::path fresh =
      std::filesystem::path(::testing::TempDir()) /
      ("FormTables." + std::to_string(getpid()) + ".cpp");
  const std::string command = std::string(ZOLM_CHORDFORM_GENERATOR) + " " + fresh.string();
  // The generator exits nonzero when a chord has no form or the output cannot be written. Stopping
  // here keeps the update step from replacing the checked-in source after such a run.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string actual = ReadFile(fresh);
  std::filesystem::remove(fresh);
  // The rewrite comes before the checked-in file is read, so an update run compares the
  // generator's output with what it has just stored. A value other than "1" leaves the source
  // alone.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before ReadFile opens it.
    std::ofstream(checkedIn, std::ios::binary | std::ios::trunc) << actual;
  }
  const std::string expected = ReadFile(checkedIn);
  ASSERT_FALSE(actual.empty());
  // The comparison stops at the first difference or at the end of the shorter text. Both iterators
  // must reach their ends, or a file that is merely the beginning of the other would pass.
  const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  EXPECT_TRUE(mismatch.first == actual.end() && mismatch.second == expected.end())
      << "first difference at offset " << (mismatch.first - actual.begin())
      << "; run the test with UPDATE_GOLDEN=1 to rewrite " << checkedIn;
}

TEST(FormTables, EveryFormKeepsTheRules) {
  for (int root = 0; root < kFormRootCount; ++root) {
    for (int type = 0; type < kFormTypeCount; ++type) {
      const int i = FormIndex(root, type);
      for (const auto& fault : testing::CheckForm(kLowForms[i], root, type, false, nullptr))
        ADD_FAILURE() << "low " << ChordText(root, type) << ": " << fault;
      // The low row of the same index goes along, so that a chord whose two forms are equal is
      // reported as well.
      for (const auto& fault : testing::CheckForm(kHighForms[i], root, type, true, kLowForms[i]))
        ADD_FAILURE() << "high " << ChordText(root, type) << ": " << fault;
    }
  }
}

// Element 0 of both arrays is string 1. An open string has fret 0 and finger 0; a muted one has
// finger 0 too.
struct GivenRow {
  int root;
  int type;
  bool high;
  std::array<int, 6> frets;
  std::array<int, 6> fingers;
};

TEST(FormTables, GivenRowsAreStoredExactly) {
  const GivenRow rows[] = {
      {0, 0, true, {3, 5, 5, 5, 3, x}, {2, 5, 4, 3, 2, 0}},     {0, 0, false, {0, 1, 0, 2, 3, x}, {0, 2, 0, 3, 4, 0}},
      {7, 19, true, {3, 3, 4, 3, 5, 3}, {2, 2, 3, 2, 4, 2}},    {7, 19, false, {1, 0, 0, 0, 2, 3}, {2, 0, 0, 0, 3, 4}},
      {9, 8, true, {5, 5, 5, 7, 7, 5}, {2, 2, 2, 5, 4, 2}},     {9, 8, false, {0, 1, 2, 2, 0, x}, {0, 2, 4, 3, 0, 0}},
      {5, 0, true, {5, 6, 5, 7, 8, x}, {2, 3, 2, 4, 5, 0}},     {5, 0, false, {1, 1, 2, 3, 3, 1}, {2, 2, 3, 5, 4, 2}},
      {7, 0, true, {3, 3, 4, 5, 5, 3}, {2, 2, 3, 5, 4, 2}},     {7, 0, false, {3, 0, 0, 0, 2, 3}, {5, 0, 0, 0, 3, 4}},
      {10, 0, true, {6, 6, 7, 8, 8, 6}, {2, 2, 3, 5, 4, 2}},    {10, 0, false, {1, 3, 3, 3, 1, x}, {2, 5, 4, 3, 2, 0}},
      {4, 19, true, {4, 3, 4, 2, x, x}, {5, 3, 4, 2, 0, 0}},    {11, 11, false, {x, 3, 2, 3, 2, x}, {0, 5, 3, 4, 2, 0}},
      {0, 18, true, {x, 7, 8, 7, x, 8}, {0, 2, 4, 2, 0, 3}},    {0, 31, false, {x, x, x, 5, 3, x}, {0, 0, 0, 4, 2, 0}},
  };
  for (const GivenRow& row : rows) {
    SCOPED_TRACE((row.high ? "high " : "low ") + ChordText(row.root, row.type));
    const std::uint8_t* stored = (row.high ? kHighForms : kLowForms)[FormIndex(row.root, row.type)];
    for (int s = 0; s < 6; ++s) {
      const auto i = static_cast<std::size_t>(s);
      // Tables hold notes, not frets: string 1 at fret 3 is stored as 64 + 3 = 67, and a muted
      // string as 255.
      const int note = row.frets[i] == x ? 255 : kOpenStringNotes[i] + row.frets[i];
      EXPECT_EQ(stored[2 * s], note) << "string " << s + 1;
      EXPECT_EQ(stored[2 * s + 1], row.fingers[i]) << "string " << s + 1;
    }
  }
  // The loop above computes its notes from kOpenStringNotes, as the generator does, so a wrong
  // open note could pass there. These literal bytes do not depend on that array.
  const std::uint8_t firstHighC[12] = {0x43, 0x02, 0x40, 0x05, 0x3C, 0x04, 0x37, 0x03, 0x30, 0x02, 0xFF, 0x00};
  EXPECT_EQ(std::memcmp(kHighForms[0], firstHighC, 12), 0);
  for (int root = 0; root < kFormRootCount; ++root) {
    SCOPED_TRACE(kRoots[root]);
    for (const auto* table : {kHighForms, kLowForms})
      for (std::size_t b = 0; b < kFormBytes; ++b)
        EXPECT_EQ(table[FormIndex(root, 34)][b], b % 2 ? 0 : 255) << "N.C. mutes every string";
  }
}

// Added tones keep their distance beyond the octave: a 9 is 14, not 2, and a #11 is 18. The order
// counts too, as the vectors are compared element by element.
TEST(FormRules, ReadsChordTypesFromTheirTexts) {
  const struct {
    const char* text;
    std::vector<int> tones;
  } cases[] = {
      {"", {0, 4, 7}},           {"7(#11)", {0, 4, 7, 10, 18}}, {"1+8", {0, 12}},
      {"5", {0, 7}},             {"m7b5", {0, 3, 6, 10}},       {"dim7", {0, 3, 6, 9}},
      {"mM7(9)", {0, 3, 7, 11, 14}}, {"6(9)", {0, 4, 7, 9, 14}}, {"M7aug", {0, 4, 8, 11}},
      {"7sus4", {0, 5, 7, 10}},  {"madd9", {0, 3, 7, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(testing::SpellChordType(c.text), c.tones);
  }
  // A text that is readable only in part must give no value at all, not the 0, 3, 7, 10 of its
  // "m7".
  EXPECT_FALSE(testing::SpellChordType("m7(x)"));
}

TEST(FormRules, FindsEachBrokenRule) {
  // Forms of C major (root 0, type 0) unless the case says otherwise; notes then fingers.
  const struct {
    // Both the trace label and the text looked for in the reported faults, so it has to follow the
    // wording of CheckForm's messages.
    const char* what;
    int type;
    bool high;
    std::array<std::uint8_t, 12> form;
  } cases[] = {
      // string 1 fret 2 is F#, not a tone of C
      {"outside the chord", 0, false, {66, 2, 60, 3, 55, 0, 52, 4, 48, 5, 255, 0}},
      // G in the bass
      {"lowest note is not the root", 0, false, {64, 0, 60, 2, 55, 0, 52, 3, 48, 4, 43, 5}},
      // the third E is missing
      {"tone 4 does not sound", 0, false, {67, 3, 60, 2, 55, 0, 255, 0, 48, 4, 255, 0}},
      // finger 4 on strings 4 and 2
      {"finger 4 holds several strings", 0, false, {64, 0, 60, 2, 55, 0, 52, 4, 48, 4, 255, 0}},
      // index across strings 5..1 at fret 3 with open string 3 under it
      {"open string lies under the index bar", 0, false, {67, 2, 62, 3, 55, 0, 55, 4, 48, 2, 255, 0}},
      // finger 2 on fret 3, finger 3 on fret 1
      {"frets below finger", 0, false, {64, 0, 60, 3, 55, 0, 52, 4, 48, 2, 255, 0}},
      // fret 1 and fret 8
      {"span exceeds four rows", 0, false, {72, 5, 60, 2, 55, 0, 52, 3, 48, 4, 255, 0}},
      // a high form with open strings
      {"high form has open string", 0, true, {64, 0, 60, 2, 55, 0, 52, 3, 48, 4, 255, 0}},
      // finger 0 on a fretted string
      {"has finger 0", 0, false, {64, 0, 60, 0, 55, 0, 52, 3, 48, 4, 255, 0}},
      // the octave of C1+8 does not sound (two strings in unison)
      {"octave does not sound", 30, false, {255, 0, 60, 2, 60, 3, 255, 0, 255, 0, 255, 0}},
      // N.C. with a sounding string
      {"N.C. sounds string", 34, false, {64, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto faults = testing::CheckForm(c.form.data(), 0, c.type, c.high, nullptr);
    // One matching fault is enough, since a form can break several rules. The C1+8 case, for
    // instance, uses frets 1 and 5, which is also a span of five rows.
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [&](const std::string& f) { return f.find(c.what) != std::string::npos; }))
        << (faults.empty() ? "no fault" : faults.front());
  }
  // Passing one row as both forms provokes the equality fault. Comparing the whole list also shows
  // that nothing else is reported for that row.
  EXPECT_EQ(testing::CheckForm(kHighForms[0], 0, 0, true, kHighForms[0]),
            std::vector<std::string>{"the high form equals the low form"});
}

} // namespace
} // namespace chordform
