#pragma once
// Where a navigation of a tab's page view belongs: in the view, in another tab, in the help
// viewer or in the system's web browser. Every test looks at the URL's scheme and start, never
// at text elsewhere in it, except the view markers "ZolmView=Cart" and "ZolmView=Web".

#include <string>
#include <string_view>

namespace pages {

struct TabRoute {
  enum class Kind {
    Stay,         ///< the view navigates
    Tab,          ///< the tab `tab` opens the URL
    LibraryCart,  ///< the library tab is selected and its library view shows the cart
    Help,         ///< a help page, opened outside the view
    SystemBrowser ///< an http or https page the system's browser opens
  };
  Kind kind = Kind::Stay;
  int tab = -1;

  friend bool operator==(const TabRoute&, const TabRoute&) = default;
};

/// The route of `url` navigated in a view of tab `tabIndex`; `permittedWeb`: whether the URL
/// is a permitted web page (a "ZolmView=Web" URL counts as one).
TabRoute RouteTabNavigation(std::string_view url, int tabIndex, bool permittedWeb);

/// The route of `url` navigated in the library tab's cart view: "ZolmView=Web" addresses go to
/// the website tab, library pages to the library view, help addresses to the help viewer;
/// everything else (other sites included) stays in the cart.
TabRoute RouteCartNavigation(std::string_view url);

/// What the player view's navigation of `url` becomes, by its scheme: http and https pages
/// open in the website tab, "download://<code>" downloads the package, "x-nerb" pages show
/// the player tab, anything else is left to the view.
enum class PlayerRoute { WebsiteTab, Download, PlayerTab, None };
PlayerRoute RoutePlayerNavigation(std::string_view url);

/// The busy indicator's percentage for a progress report: -1 is done (100), a maximum of 0
/// gives 0, anything else progress * 100 / maximum held to 0..100.
int BusyPercent(long progress, long progressMax);

/// The scheme of `url` in small letters (the text before the first ':'), or empty when the URL
/// has none.
std::string SchemeOf(std::string_view url);

} // namespace pages
