#pragma once
// The whole data of a content URL, read through the content protocol while the caller waits:
// what the page transformation loads (style sheets and what they import).

#include <optional>
#include <string>

namespace pathwardenview {

/// The bytes of `url`; nothing when the request fails or its data does not end within 30 s.
/// [any thread]
std::optional<std::string> FetchContent(const std::string& url);

} // namespace pathwardenview
