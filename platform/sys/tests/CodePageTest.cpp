// Legacy code-page text turned into wide text, and the icon handle's life.
#include "platform/sys/CodePage.h"
#include "platform/sys/Icon.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

// The four CP932 bytes must give two characters, since each katakana takes a lead byte and a trail
// byte. A lead byte at the end of the text becomes one U+FFFD, and an unknown code page still lets
// ASCII through.
TEST(CodePage, ConvertsLegacyBytesAndReplacesBadOnes) {
  struct Case {
    std::string bytes;
    const char* codePage;
    std::wstring expected;
  } cases[] = {
      {"Caf\xE9", "CP1252", L"Caf\u00E9"},
      {"\x83\x5A\x83\x93", "CP932", L"\u30BB\u30F3"},  // katakana "se", "n"
      {"A\x83", "CP932", L"A\uFFFD"},                   // a lead byte without its trail
      {"ab", "NO-SUCH-CODE-PAGE", L"ab"},
      {"", "CP1252", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(sys::WideFromCodePage(c.bytes, c.codePage), c.expected);
  }
}

// The block ends the first override before the second starts. Both checks run in one process, so a
// code page remembered from the first would fail the second.
TEST(CodePage, LegacyCodePageIsASetting) {
  {
    sys::test::ScopedEnv env("ZOLM_CODEPAGE", std::nullopt);
    EXPECT_EQ(sys::LegacyCodePage(), "CP1252");
  }
  sys::test::ScopedEnv env("ZOLM_CODEPAGE", std::string("CP932"));
  EXPECT_EQ(sys::WideFromLegacy("\x83\x5A"), L"\u30BB");
}

// The euro sign tells CP1252 (byte 0x80) from Latin-1, which lacks it. In the fallback U+00E9 fits
// in one byte, while U+30BB lies above 0xFF and becomes '?'.
TEST(CodePage, WideTextBackToCodePageBytes) {
  struct Case {
    const char* codePage;
    std::wstring text;
    std::string expected;
  } cases[] = {
      {"CP1252", L"Caf\u00E9 \u20AC", "Caf\xE9 \x80"},
      {"CP932", L"\u30BB", "\x83\x5A"},
      {"CP1252", L"a\u30BBb", "a?b"},           // not in the code page
      {"NO-SUCH-CODEPAGE", L"\u00E9\u30BB", "\xE9?"},  // Latin-1 fallback
      {"CP1252", L"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(sys::CodePageFromWide(c.text, c.codePage), c.expected);
  }
  // Pinning the variable keeps the round trip independent of the environment the tests run in.
  sys::test::ScopedEnv env("ZOLM_CODEPAGE", std::string("CP1252"));
  EXPECT_EQ(sys::WideFromLegacy(sys::LegacyFromWide(L"Stra\u00DFe")), L"Stra\u00DFe");
}

// One pixel is given for 16 x 16 = 256, so the list must be padded, with pixel 1 reading 0. A zero
// width must give no icon.
TEST(Icon, CreatedAtItsSizeAndDestroyedOnce) {
  HICON icon = CreateIconFromPixels(16, 16, {0xFF000000u});
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixels.size(), 256u);
  EXPECT_EQ(icon->pixels[0], 0xFF000000u);
  EXPECT_EQ(icon->pixels[1], 0u);
  EXPECT_EQ(DestroyIcon(icon), TRUE);
  EXPECT_EQ(DestroyIcon(nullptr), FALSE);
  EXPECT_EQ(CreateIconFromPixels(0, 16, {}), nullptr);
}
