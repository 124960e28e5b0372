/*
 * Decides by text alone where a navigation belongs; nothing is opened here, the caller acts on the
 * route returned. Each router takes the first test that matches, so the order of the tests is part
 * of the result. The scheme tests rely on SchemeOf, which gives small letters, while the
 * "ZolmView" markers are matched with case.
 */
#include "content/pages/TabRouting.h"

#include "content/pages/TabManager.h"
#include "content/pages/TextCompare.h"

#include <algorithm>
#include <cctype>

namespace pages {

namespace {

constexpr std::string_view kLibraryPage = "x-nerblib://navigator/catalog/LibraryView.html";
constexpr std::string_view kHomePage = "x-nerblib://navigator/home/Home.html";

} // namespace

std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  const bool valid = std::ranges::all_of(scheme, [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
  if (!valid || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

TabRoute RouteTabNavigation(std::string_view url, int tabIndex, bool permittedWeb) {
  using Kind = TabRoute::Kind;
  const std::string scheme = SchemeOf(url);
  if (scheme == "javascript") return {};
  if (scheme == "x-nerb") return {Kind::Tab, kPlayerTab};
  // The tab test keeps a page from being sent to the tab it is already in; there it falls through
  // to the tests below.
  if (StartsIgnoringCase(url, kLibraryPage) && tabIndex != kLibraryTab) return {Kind::Tab, kLibraryTab};
  if (url.find("ZolmView=Cart") != std::string_view::npos)
    return tabIndex == kLibraryTab ? TabRoute{} : TabRoute{Kind::LibraryCart, kLibraryTab};
  // A marked URL counts as web even when not permitted, which also keeps it from the system
  // browser test below: in the website tab it stays.
  const bool web = permittedWeb || url.find("ZolmView=Web") != std::string_view::npos;
  if (web && tabIndex != kWebsiteTab) return {Kind::Tab, kWebsiteTab};
  if (StartsIgnoringCase(url, kHomePage) && tabIndex != kHomeTab) return {Kind::Tab, kHomeTab};
  if (scheme == "x-nerb-help") return {Kind::Help};
  if (!web && (scheme == "http" || scheme == "https")) return {Kind::SystemBrowser};
  return {};
}

PlayerRoute RoutePlayerNavigation(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") return PlayerRoute::WebsiteTab;
  if (scheme == "download") return PlayerRoute::Download;
  if (scheme == "x-nerb") return PlayerRoute::PlayerTab;
  return PlayerRoute::None;
}

int BusyPercent(long progress, long progressMax) {
  if (progress == -1) return 100;
  // The product is formed in 64 bits because 30,000,000 * 100 no longer fits a 32-bit long; 50 of
  // 200 gives 25.
  const long long percent = progressMax != 0 ? static_cast<long long>(progress) * 100 / progressMax : 0;
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

TabRoute RouteCartNavigation(std::string_view url) {
  using Kind = TabRoute::Kind;
  // Tested before the library page, unlike in RouteTabNavigation: a library URL with this marker
  // goes to the website tab.
  if (url.find("ZolmView=Web") != std::string_view::npos) return {Kind::Tab, kWebsiteTab};
  if (StartsIgnoringCase(url, kLibraryPage)) return {Kind::Tab, kLibraryTab};
  const std::string scheme = SchemeOf(url);
  // A package page opens in the player tab, as from every other view: the cart pane is a
  // strip of the library tab that shows no content page.
  if (scheme == "x-nerb") return {Kind::Tab, kPlayerTab};
  if (scheme == "x-nerb-help") return {Kind::Help};
  return {};
}

} // namespace pages
