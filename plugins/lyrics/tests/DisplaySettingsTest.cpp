// The registry settings: colour strings, numbers read as unsigned, fonts by language.
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/RegistryValues.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

using namespace lyrics;

TEST(DisplaySettings, ColourStrings) {
  const struct {
    const char* text;
    std::optional<COLORREF> colour;
  } cases[] = {
      {"0,128,255", RGB(0, 128, 255)},
      {"300,0,0", RGB(44, 0, 0)},  // each number's low byte
      {"1,2,3,junk", RGB(1, 2, 3)},
      {"0,128", std::nullopt},
      {",1,2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColour(c.text), c.colour) << c.text;
}

TEST(DisplaySettings, ReadsTheValuesUnderThePluginKey) {
  registry::testing::TestHome home;
  const std::string key = kVersepaneSettingsKey;
  ColourTable colours = DefaultColours();
  ReadColors(colours);
  EXPECT_EQ(colours, DefaultColours());
  EXPECT_EQ(ReadDisplayOffset(), 200u);
  EXPECT_EQ(ReadSongInfoTime(), 0u);

  registry::WriteString(HKEY_LOCAL_MACHINE, key + "\\Color", "Male", "0,128,255");
  registry::WriteString(HKEY_LOCAL_MACHINE, key + "\\Color", "Wipe", "0,128");
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\SongInfo", "SongInfo", 0xFFFFFFFF);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\DisplayOffset", "DisplayOffset", 0xFFFFFFFF);
  registry::WriteString(HKEY_LOCAL_MACHINE, key + "\\FontTable\\L1", "FontName", "Serif");
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\FontSize\\JP\\L", "Ruby", 9);
  ReadColors(colours);
  EXPECT_EQ(colours[kColourMale], RGB(0, 128, 255));
  EXPECT_EQ(colours[kColourWipe], DefaultColours()[kColourWipe]);
  EXPECT_EQ(ReadSongInfoTime(), 0xFFFFFFFFu) << "always";
  EXPECT_EQ(ReadDisplayOffset(), 0xFFFFFFFFu) << "unsigned: a huge offset";
  int charSet = 0;
  std::string face;
  EXPECT_FALSE(ReadFontTable("L1", charSet, face)) << "FontName without CharSet is ignored";
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\FontTable\\L1", "CharSet", 0);
  EXPECT_TRUE(ReadFontTable("L1", charSet, face));
  EXPECT_EQ(face, "Serif");
  EXPECT_FALSE(ReadFontTable("l1", charSet, face)) << "compared with case: read under the key itself";
  FontSizes sizes;
  ReadFontSizes(932, 0, sizes);
  EXPECT_EQ(sizes.lyric, 30);
  EXPECT_EQ(sizes.ruby, 9);
  EXPECT_EQ(sizes.chord, 18);
  FontSizes untouched{1, 2, 3};
  ReadFontSizes(437, 0, untouched);
  EXPECT_EQ(untouched.lyric, 1);
}

TEST(RegistryValues, AStringOfAnotherTypeOrTooLongForItsBufferIsMissing) {
  registry::testing::TestHome home;
  const std::string key = kVersepaneSettingsKey;
  registry::WriteDword(HKEY_LOCAL_MACHINE, key, "Number", 5);
  registry::WriteString(HKEY_LOCAL_MACHINE, key, "Fits", std::string(259, 'a'));
  registry::WriteString(HKEY_LOCAL_MACHINE, key, "TooLong", std::string(260, 'a'));
  EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, "Number"), "");
  EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, "Fits").size(), 259u) << "with its zero, 260 bytes";
  EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, "TooLong"), "") << "not cut";
  EXPECT_EQ(ReadRegDword(HKEY_LOCAL_MACHINE, key, "Fits", 7), 7u);
  EXPECT_EQ(ReadRegDword(HKEY_LOCAL_MACHINE, key, "Number", 7), 5u);
}
