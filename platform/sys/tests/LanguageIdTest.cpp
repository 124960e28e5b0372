// The language identifier of the POSIX locale.
#include "platform/sys/LanguageId.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

// The encoding after the dot and the modifier after the at sign do not affect the result. A known
// language with an unknown country still gets an identifier of that language, while an unknown
// language gets 0x0409.
TEST(LanguageId, LocaleNamesMapThroughTheTable) {
  struct Case {
    const char* locale;
    std::uint16_t id;
  } cases[] = {
      {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809}, {"de_AT@euro", 0x0C07},
      {"fr_CA", 0x0C0C},       {"ja_JP.eucJP", 0x0411}, {"de_BE", 0x0407},  // unknown country
      {"pt", 0x0816},          {"C", 0x0409},           {"POSIX", 0x0409},
      {"xx_YY", 0x0409},       {"", 0x0409},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(sys::LanguageIdOfLocale(c.locale), c.id);
  }
}

TEST(LanguageId, SystemDefaultFollowsTheLocaleVariables) {
  // Both variables are unset first, since a value from the caller's environment could hide LANG.
  sys::test::ScopedEnv all("LC_ALL", std::nullopt);
  sys::test::ScopedEnv messages("LC_MESSAGES", std::nullopt);
  {
    sys::test::ScopedEnv lang("LANG", "en_GB.UTF-8");
    EXPECT_EQ(sys::GetSystemDefaultLangID(), 0x0809);
    // LC_ALL wins over LANG, which is still en_GB here.
    sys::test::ScopedEnv all2("LC_ALL", "it_CH.UTF-8");
    EXPECT_EQ(sys::GetSystemDefaultLangID(), 0x0810);
  }
  sys::test::ScopedEnv lang("LANG", std::nullopt);
  EXPECT_EQ(sys::GetSystemDefaultLangID(), 0x0409);
}
