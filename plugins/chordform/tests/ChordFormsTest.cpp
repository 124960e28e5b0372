// Chord and key names, the suggested capo, built-in and song forms, and the fret grid with its
// barre marking.
#include "plugins/chordform/ChordNames.h"
#include "plugins/chordform/FingeringForm.h"
#include "plugins/chordform/FretGrid.h"

#include <gtest/gtest.h>

namespace chordform {
namespace {

using chords::ChordSymbol;
using chords::KeySignature;
using chords::NoteName;

constexpr int C = 0, D = 1, E = 2, F = 3, G = 4, A = 5, B = 6, None = 7;

ChordSymbol Chord(NoteName root, int type, NoteName bass = {}, int bassType = chords::kNoChordType) {
  return ChordSymbol{root, type, bass, bassType};
}

FingeringForm Form(std::array<int, 6> frets, std::array<int, 6> fingers) {
  FingeringForm form;
  for (std::size_t s = 0; s < 6; ++s)
    form.strings[s] = {frets[s] < 0 ? kMutedFret : frets[s], fingers[s]};
  return form;
}

TEST(ChordName, WritesRootTypeAndBass) {
  ChordSymbol fromBytes;  // as the model decodes: into a cleared record
  const std::uint8_t gm7[] = {0x35, 0x0A, 0x7F, 0x7F};
  ASSERT_TRUE(chords::DecodeChordEvent(fromBytes, gm7, sizeof gm7));
  const struct {
    const char* expected;
    ChordSymbol chord;
  } cases[] = {
      {"Gm7", fromBytes},
      {"Abm7", Chord({A, -1}, 10)},
      {"G#7", Chord({G, 1}, 19)},
      {"B", Chord({C, -1}, 0)},                      // C flat is named B
      {"Bb", Chord({C, -2}, 0)},                     // and C double flat Bb
      {"C/E", Chord({C, 0}, 0, {E, 0}, 34)},         // no type text after the bass for 34
      {"C/E", Chord({C, 0}, 0, {E, 0}, 35)},         // nor for 35
      {"C/Em", Chord({C, 0}, 0, {E, 0}, 8)},
      {"D/B", Chord({D, 0}, 0, {C, -1}, 35)},        // the bass takes the same adjustment
      {"N.C.", Chord({F, 1}, 34)},
      {"N.C./E", Chord({A, 0}, 34, {E, 0}, 35)},
      {"7", Chord({None, 0}, 19)},                   // no root letter: the type text alone
      {"F#", Chord({F, 1}, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ChordName(c.chord), c.expected);
  }
}

TEST(KeyName, WritesTonicAndMode) {
  const struct {
    KeySignature key;
    const char* name;
    int capo;
  } cases[] = {
      {{-7, 0}, "Cb", 2}, {{7, 0}, "C#", 1},  {{-3, 1}, "Cm", 3}, {{-1, 0}, "F", 3},
      {{-3, 0}, "Eb", 1}, {{5, 0}, "B", 2},   {{6, 0}, "F#", 4},  {{2, 1}, "Bm", 2},
      {{4, 1}, "C#m", 4}, {{0, 0}, "C", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyName(c.key), c.name);
    EXPECT_EQ(SuggestedCapo(c.key), c.capo);
  }
}

TEST(LookUpForm, GivesDisplayFingersAndClearsWithoutARoot) {
  FingeringForm form;
  LookUpForm(true, Chord({C, 0}, 0), form);
  EXPECT_EQ(form, Form({3, 5, 5, 5, 3, -1}, {2, 5, 4, 3, 2, 0}));
  LookUpForm(false, Chord({C, 0}, 0), form);
  EXPECT_EQ(form, Form({0, 1, 0, 2, 3, -1}, {0, 2, 0, 3, 4, 0}));
  LookUpForm(false, Chord({B, 1}, 0), form);  // B sharp is C
  EXPECT_EQ(form, Form({0, 1, 0, 2, 3, -1}, {0, 2, 0, 3, 4, 0}));
  LookUpForm(false, Chord({None, 0}, 0), form);
  EXPECT_EQ(form, FingeringForm{});
  LookUpForm(true, Chord({C, 0}, 35), form);
  EXPECT_EQ(form, FingeringForm{});
}

TEST(DecodeSongForm, AppliesTheSongCapo) {
  // Strings 1..6: fret 127 (above 126), finger 6 (invalid), fret 1 below capo 2, fret 2 at the
  // capo, fret 4 with finger 0 (a dot), fret 5 with the thumb.
  const std::uint8_t pairs[12] = {127, 2, 5, 6, 1, 3, 2, 4, 4, 0, 5, 1};
  FingeringForm form;
  DecodeSongForm(pairs, 2, form);
  EXPECT_EQ(form, Form({-1, -1, -1, 0, 2, 3}, {0, 0, 0, 0, kFingerDot, 1}));
}

TEST(BuildGrid, PlacesRowsFromTheBaseFret) {
  const FingeringForm lowF = Form({1, 1, 2, 3, 3, 1}, {2, 2, 3, 5, 4, 2});
  const FingeringForm high = Form({5, 6, 5, 7, 8, -1}, {2, 3, 2, 4, 5, 0});
  const FingeringForm open = Form({0, 1, 0, 2, 3, -1}, {0, 2, 0, 3, 4, 0});
  const FingeringForm upToFret4 = Form({2, 3, 4, -1, -1, -1}, {1, 2, 3, 0, 0, 0});
  const struct {
    const char* name;
    FingeringForm form;
    int capo;
    int baseFret;
  } cases[] = {
      {"frets 1..3", lowF, 0, 0}, {"frets 5..8", high, 0, 4}, {"capo 2", lowF, 2, 2},
      {"open form", open, 0, 0},  {"open form, capo 3", open, 3, 3},
      {"frets 2..4: the highest fret 4 still starts at the nut", upToFret4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FretGrid grid;
    BuildGrid(c.form, c.capo, grid);
    EXPECT_EQ(grid.baseFret, c.baseFret);
  }
  FretGrid grid;
  BuildGrid(high, 0, grid);
  EXPECT_EQ(grid.strings[1].rows, (std::array<int, 4>{0, 3, 0, 0})) << "fret 6 is row 1 from 5";
  EXPECT_EQ(grid.strings[5].state, kStringNotPlayed);
  BuildGrid(open, 0, grid);
  EXPECT_EQ(grid.strings[0].state, kStringOpen);
  EXPECT_EQ(grid.strings[3].rows, (std::array<int, 4>{0, 3, 0, 0}));
  // Frets 3, 6 and 9: the rows start at fret 3, and fret 9 lies past the fourth row.
  BuildGrid(Form({9, 6, 3, -1, -1, -1}, {5, 3, 2, 0, 0, 0}), 0, grid);
  EXPECT_EQ(grid.strings[0].state, kStringNotPlayed) << "string 1 is shown as not played";
}

TEST(BuildGrid, JoinsEqualFingersOfARowIntoABarre) {
  FretGrid grid;
  BuildGrid(Form({1, 1, 2, 3, 3, 1}, {2, 2, 3, 5, 4, 2}), 0, grid);
  EXPECT_EQ(grid.strings[5].rows[0], 2) << "string 6 keeps the index";
  EXPECT_EQ(grid.strings[1].rows[0], 0) << "string 2 is cleared";
  EXPECT_EQ(grid.strings[0].rows[0], kBarreEnd) << "string 1 ends the bar";
  EXPECT_EQ(grid.strings[2].rows[1], 3);
  EXPECT_EQ(grid.strings[3].rows[2], 5);
  EXPECT_EQ(grid.strings[4].rows[2], 4);
  for (const GridString& s : grid.strings) EXPECT_EQ(s.state, kStringFretted);

  // Dots (code 6) side by side on one fret stay dots.
  BuildGrid(Form({-1, -1, 2, 2, 2, -1}, {0, 0, kFingerDot, kFingerDot, kFingerDot, 0}), 0, grid);
  for (int s = 2; s <= 4; ++s) EXPECT_EQ(grid.strings[static_cast<std::size_t>(s)].rows[1], kFingerDot);

  // A run of three: the middle is cleared, the lowest string keeps the code.
  BuildGrid(Form({2, 2, 2, -1, -1, -1}, {3, 3, 3, 0, 0, 0}), 0, grid);
  EXPECT_EQ(grid.strings[2].rows[1], 3);
  EXPECT_EQ(grid.strings[1].rows[1], 0);
  EXPECT_EQ(grid.strings[0].rows[1], kBarreEnd);
}

} // namespace
} // namespace chordform
