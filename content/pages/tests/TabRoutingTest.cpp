// Where a tab view's navigation goes, and which help addresses name a local help page.
#include "content/pages/HelpPages.h"
#include "content/pages/TabManager.h"
#include "content/pages/TabRouting.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

using Kind = TabRoute::Kind;

// The expected route depends on the tab the address is opened in: LibraryView.html asks for the
// library tab from home, but gives the empty route from the library tab itself. The empty route is
// also expected where nothing is to be opened, as for javascript:, file: and mailto: addresses.
TEST(TabRouting, EachUrlGoesWhereItBelongs) {
  const struct {
    const char* url;
    int tab;
    // In the table this matters for web addresses: shop.example with true goes to a tab or the
    // cart, elsewhere.example with false goes to the system's browser, even from the website tab.
    // The x-nerb and x-nerblib rows find their tab with false.
    bool permitted;
    TabRoute route;
  } cases[] = {
      {"x-nerb://package.{A}/page1.html", kHomeTab, false, {Kind::Tab, kPlayerTab}},
      {"X-NERB://package.{A}/page1.html", kWebsiteTab, false, {Kind::Tab, kPlayerTab}},
      {"x-nerblib://navigator/catalog/LibraryView.html?filter=all", kHomeTab, false, {Kind::Tab, kLibraryTab}},
      {"x-nerblib://navigator/catalog/LibraryView.html?filter=all", kLibraryTab, false, {}},
      {"https://shop.example/buy?ZolmView=Cart", kWebsiteTab, true, {Kind::LibraryCart, kLibraryTab}},
      {"https://shop.example/buy?ZolmView=Cart", kLibraryTab, true, {}},
      {"https://shop.example/", kHomeTab, true, {Kind::Tab, kWebsiteTab}},
      {"https://shop.example/", kWebsiteTab, true, {}},
      {"x-nerblib://navigator/x.html?ZolmView=Web", kHomeTab, false, {Kind::Tab, kWebsiteTab}},
      {"x-nerblib://navigator/home/Home.html", kPlayerTab, false, {Kind::Tab, kHomeTab}},
      {"x-nerblib://navigator/home/Home.html", kHomeTab, false, {}},
      {"x-nerb-help://usage.html", kHomeTab, false, {Kind::Help}},
      {"http://elsewhere.example/", kHomeTab, false, {Kind::SystemBrowser}},
      {"https://elsewhere.example/", kWebsiteTab, false, {Kind::SystemBrowser}},
      {"javascript:void(0)", kHomeTab, false, {}},
      {"JavaScript:go('x-nerb://package.{A}/p.html')", kHomeTab, false, {}},
      // The scheme decides, not text elsewhere in the address.
      {"x-nerblib://navigator/x.html?next=http://elsewhere.example/", kHomeTab, false, {}},
      {"x-nerblib://navigator/x.html?do=javascript:x", kPlayerTab, false, {}},
      {"x-nerblib://navigator/x.html?next=x-nerb://package", kHomeTab, false, {}},
      {"file:///etc/passwd", kHomeTab, false, {}},
      {"mailto:someone@example.org", kHomeTab, false, {}},
  };
  // The tab is printed with the address because several addresses occur twice and differ only in
  // the tab.
  for (const auto& c : cases) EXPECT_EQ(RouteTabNavigation(c.url, c.tab, c.permitted), c.route) << c.url << " in " << c.tab;
}

// The cart's routing takes the address alone, without tab or permission. A foreign web address
// therefore gives the empty route here, where a tab would send it to the system's browser.
TEST(TabRouting, TheCartKeepsItsPagesButHandsOnWebLibraryAndPackagePages) {
  const std::pair<const char*, TabRoute> cases[] = {
      {"https://shop.example/checkout?ZolmView=Web", {Kind::Tab, kWebsiteTab}},
      {"x-nerblib://navigator/catalog/LibraryView.html?filter=new", {Kind::Tab, kLibraryTab}},
      {"x-nerb-help://cart.html", {Kind::Help}},
      {"http://elsewhere.example/", {}},
      {"https://shop.example/cart?ZolmView=Cart", {}},
      {"x-nerb://package/page.html", {Kind::Tab, kPlayerTab}},
      {"X-Nerb://package/page.html", {Kind::Tab, kPlayerTab}},
      {"x-nerblib://navigator/catalog/cartframe.html?next=x-nerb://package", {}},
  };
  for (const auto& [url, route] : cases) EXPECT_EQ(RouteCartNavigation(url), route) << url;
}

TEST(TabRouting, ThePlayerViewRoutesBySchemeAndTheBusyIndicatorIsHeld) {
  const std::pair<const char*, PlayerRoute> routes[] = {
      {"https://shop.example/", PlayerRoute::WebsiteTab},
      {"HTTP://shop.example/", PlayerRoute::WebsiteTab},
      {"download://PKG-17", PlayerRoute::Download},
      {"x-nerb://package/page.html", PlayerRoute::PlayerTab},
      {"x-nerb://package/page.html?from=http://shop.example/", PlayerRoute::PlayerTab},
      {"x-nerblib://navigator/PlayerDefault.html?u=https://x", PlayerRoute::None},
      {"javascript:location='http://x'", PlayerRoute::None},
  };
  for (const auto& [url, route] : routes) EXPECT_EQ(RoutePlayerNavigation(url), route) << url;
  // Percent is progress times 100 over maximum, held to 0..100: 50 of 200 gives 25, 300 of 200
  // gives 100. A progress of exactly -1 means 100 even with a maximum of 0, while -5 gives 0, and
  // so does 10 with a maximum of 0.
  const struct {
    long progress, maximum;
    int percent;
  } busy[] = {{50, 200, 25}, {-1, 0, 100}, {-1, 200, 100}, {10, 0, 0}, {300, 200, 100}, {-5, 200, 0}, {0, 100, 0}};
  for (const auto& b : busy) EXPECT_EQ(BusyPercent(b.progress, b.maximum), b.percent) << b.progress << "/" << b.maximum;
}

// A fragment is dropped from the file name, and the extension matches in any case but keeps its
// spelling, as chords.HTM#top shows. Parent folders, absolute paths, other extensions and other
// schemes give no page.
TEST(HelpPages, AHelpAddressStaysInTheHelpFolderAndNamesAPage) {
  const std::string folder = "/opt/zolm/help";
  const struct {
    const char* url;
    const char* file;  ///< null: no page
  } cases[] = {
      {"x-nerb-help://usage.html", "/opt/zolm/help/usage.html"},
      {"x-nerb-help://tools/chords.HTM#top", "/opt/zolm/help/tools/chords.HTM"},
      {"x-nerb-help://..\\..\\etc\\passwd.html", nullptr},
      {"x-nerb-help://../secret.html", nullptr},
      {"x-nerb-help:///etc/page.html", nullptr},
      {"x-nerb-help://usage.chm", nullptr},
      {"x-nerb-help://script.sh?x.html", nullptr},
      {"http://usage.html", nullptr},
  };
  for (const auto& c : cases) {
    const auto file = LocalHelpPage(folder, c.url);
    // The branch is needed because a std::string must not be made from a null pointer; a null row
    // expects an empty result instead.
    if (c.file)
      EXPECT_EQ(file, std::string(c.file)) << c.url;
    else
      EXPECT_FALSE(file) << c.url;
  }
}

} // namespace
} // namespace pages
