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

/// The scheme of `url` in small letters (the text before the first ':'), or empty when the URL
/// has none.
std::string SchemeOf(std::string_view url);

} // namespace pages
