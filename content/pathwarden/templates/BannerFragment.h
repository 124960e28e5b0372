#pragma once
// The promotional banner is an HTML fragment from the web service inserted into the home
// page. Before it is inserted it loses what could run in the page: script and other active
// elements, event-handler attributes, and links other than http, https, x-nerb and
// x-nerblib. [any thread]

#include <string>
#include <string_view>

namespace pathwarden {

/// The fragment without active content, as HTML (empty for an empty fragment).
std::u16string CleanBannerFragment(std::u16string_view fragment);

} // namespace pathwarden
