#pragma once
// Help pages of the content side: an "x-nerb-help://<path>" address names a page of the help
// folder beside the manager's module.

#include <optional>
#include <string>
#include <string_view>

namespace pages {

/// The local file of help address `url` below `helpFolder`: none when the path leaves the
/// folder or does not end in ".htm" or ".html" (letter case aside).
std::optional<std::string> LocalHelpPage(const std::string& helpFolder, std::string_view url);

} // namespace pages
