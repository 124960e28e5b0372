#include "content/web/WebClient.h"

#include "shared/version/ModuleVersion.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(WebClient, UserAgentAndAcceptLanguage) {
  EXPECT_EQ(BuildUserAgent(), "Zolm/" + shared::GetModuleVersionString() + "/0");
  EXPECT_EQ(AcceptLanguageOfLocale("en_GB.UTF-8"), "en-gb, en");
  EXPECT_EQ(AcceptLanguageOfLocale("de_AT@euro"), "de-at, de");
  EXPECT_EQ(AcceptLanguageOfLocale("fr"), "fr");
  EXPECT_EQ(AcceptLanguageOfLocale("POSIX"), "");
}

TEST(WebClient, OnlineCheckCanBeReplacedAndRestored) {
  SetInternetOnlineCheck([] { return false; });
  EXPECT_FALSE(IsInternetOnline());
  SetInternetOnlineCheck([] { return true; });
  EXPECT_TRUE(IsInternetOnline());
  SetInternetOnlineCheck({});
  // The real test answers whatever the machine's interfaces say; it must not crash.
  (void)IsInternetOnline();
}

} // namespace
} // namespace web
