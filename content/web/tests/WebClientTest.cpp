/*
 * Tests the header texts and the online decision of the web client. HasDefaultRoute is fed made-up
 * routing tables, so those results do not depend on the machine, while the replaceable check is
 * exercised through process-wide state that its test must put back.
 */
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
  // The installed check outlives the test, so without this reset later callers in the process
  // would still get true.
  SetInternetOnlineCheck({});
  // The real test answers whatever the machine's interfaces say; it must not crash.
  (void)IsInternetOnline();
}

TEST(WebClient, OnlineOnlyWithADefaultRouteOut) {
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // This route is up (flag bit 0x1) but its destination is not zero, so it is no default route.
  const std::string localNet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
  const std::string v4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  // Flags 0002 leave bit 0x1 clear, which is the one difference from v4Default.
  const std::string v4DefaultDown = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
  const std::string zeros(32, '0');
  // A default destination that must still be refused: the device is lo, and flags 00200200 contain
  // the reject bit 0x200 but not the up bit.
  const std::string v6LoopbackReject = zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n";
  const std::string v6Default = zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 00000400 0000000f 00000000 00000003 eth0\n";
  struct Case {
    const char* title;
    std::string ipv4;
    std::string ipv6;
    bool online;
  };
  // In the IPv6 row the refused loopback route comes first, so the search has to go on past it.
  // The garbled x to s line has eight fields and gets through the size test, then fails on its
  // destination.
  const Case cases[] = {
      {"an interface with only its own network", header + localNet, v6LoopbackReject, false},
      {"an IPv4 default route", header + localNet + v4Default, "", true},
      {"a default route that is down", header + v4DefaultDown, "", false},
      {"an IPv6 default route", header, v6LoopbackReject + v6Default, true},
      {"no tables to read", "", "", false},
      {"garbled lines", "eth0 00000000\n" + header + "x y z w v u t s\n", "00 00\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasDefaultRoute(c.ipv4, c.ipv6), c.online) << c.title;
}

} // namespace
} // namespace web
