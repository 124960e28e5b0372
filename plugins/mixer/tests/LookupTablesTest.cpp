// The mixer's constant tables: language fonts by exact code, the fader and MIDI volume
// decibel scales and the way back from decibels.
#include "plugins/mixer/GmVoiceTable.h"
#include "plugins/mixer/MixerLookupTables.h"

#include <gtest/gtest.h>

using namespace mixer;

TEST(MixerLookupTables, LanguageCodesAreCaseSensitive) {
  const CLanguageFontTable table;
  EXPECT_EQ(table.GetCount(), 7);
  EXPECT_EQ(table.Find("JP"), 1);
  // Find matches the exact code, so a lower-case one gives -1. A failed lookup is also why the
  // unknown code below has charset 0 and a null face name, which a caller must check before use.
  EXPECT_EQ(table.Find("l1"), -1);
  EXPECT_EQ(table.GetCharsetOf("XX"), 0);
  EXPECT_EQ(table.GetFaceNameOf("XX"), nullptr);
  EXPECT_STREQ(table.GetFaceNameOf("VN"), "Tahoma");
  EXPECT_EQ(table.GetCodePageOf("CY"), 1251u);
}

TEST(MixerLookupTables, DecibelScales) {
  const CVolumeScale scale;
  // 101 is unity on the fader, not the top: the 26 steps above it reach +6 dB. Position 0 gives a
  // finite floor, so later arithmetic never meets minus infinity.
  EXPECT_FLOAT_EQ(scale.FaderToDb(101), 0.0f);
  EXPECT_FLOAT_EQ(scale.FaderToDb(127), 6.0f);
  EXPECT_FLOAT_EQ(scale.FaderToDb(3), -67.2f);
  EXPECT_FLOAT_EQ(scale.FaderToDb(0), -99.9999f);
  const struct {
    int value;
    float db;
  } rows[] = {{1, -77.2447f}, {2, -68.3708f}, {10, -43.4408f}, {64, -11.906f}, {126, -0.2048f}, {127, 0.0f}};
  for (const auto& row : rows) {
    EXPECT_FLOAT_EQ(scale.VolumeToDb(row.value), row.db) << row.value;
    EXPECT_EQ(scale.DbToVolume(row.db), row.value) << row.value;
  }
  // Input outside the table is clamped: -100 lies below the -77.2447 dB of volume 1 and gives 0,
  // and 0.5 lies above 0 dB and gives 127.
  EXPECT_EQ(scale.DbToVolume(-100), 0);
  EXPECT_EQ(scale.DbToVolume(0.5), 127);
  // The sum is taken in double, so the midpoint is not rounded to a float. A tie goes to the
  // louder volume, 11 rather than 10.
  const double halfway = (static_cast<double>(scale.VolumeToDb(10)) + scale.VolumeToDb(11)) / 2;
  EXPECT_EQ(scale.DbToVolume(halfway), 11);
}

TEST(MixerLookupTables, GeneralMidiVoicesByCategory) {
  const CGmVoiceTable voices;
  EXPECT_EQ(voices.GetCategoryCount(), 16);
  EXPECT_STREQ(voices.GetCategoryName(1), "C.Percussion");
  EXPECT_STREQ(voices.GetCategoryName(15), "SFX");
  EXPECT_EQ(voices.GetProgramCount(), 128);
  const struct {
    int program;
    const char* name;
  } names[] = {{0, "GrandPno"}, {6, "Harpsi."}, {28, "Mute Gtr"}, {29, "Ovrdrive"},
               {35, "Fretless"}, {59, "Mute Trp"}, {60, "Fr.Horn"},  {89, "Warm Pad"},
               {94, "Halo Pad"}, {96, "Rain"},     {97, "SoundTrk"}, {103, "Sci-Fi"},
               {115, "WoodBlok"}, {127, "Gunshot"}};
  for (const auto& n : names) EXPECT_STREQ(voices.GetProgramName(n.program), n.name) << n.program;
  // Categories count from 0 and hold eight programs here, so category 2 starts at 2 * 8 = 16. In
  // the same way, program 4 of category 3 is 3 * 8 + 4 = 28.
  EXPECT_EQ(voices.FindCategoryStart(2), 16);
  EXPECT_EQ(voices.CountInCategory(2), 8);
  EXPECT_EQ(voices.FindCategoryStart(16), -1);
  EXPECT_EQ(voices.CountInCategory(16), 0);
  EXPECT_STREQ(voices.GetCategoryProgramName(3, 4), "Mute Gtr");
  EXPECT_EQ(voices.GetCategoryProgramNumber(3, 4), 28);
  EXPECT_EQ(voices.GetProgramEntry(127).category, 15);
}
