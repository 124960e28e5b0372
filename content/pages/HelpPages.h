#pragma once
// Help pages of the content side: an "x-nerb-help://<path>" address names a page of the help
// folder beside the manager's module; a component's help file is the page of its base name
// there, and the help files of the system's own tools have topics on the help site.

#include <optional>
#include <string>
#include <string_view>

namespace pages {

/// The local file of help address `url` below `helpFolder`: none when the path leaves the
/// folder or does not end in ".htm" or ".html" (letter case aside).
std::optional<std::string> LocalHelpPage(const std::string& helpFolder, std::string_view url);

/// The page of help file `helpFile` ("\\ZolmScore.chm") below `helpFolder`: the file's base
/// name with ".html" ("<helpFolder>/ZolmScore.html"); none for a name without a base name.
std::optional<std::string> HelpFilePage(const std::string& helpFolder, std::string_view helpFile);

/// The help site's topic of help file `helpFile` (letter case and leading backslashes aside),
/// or empty for a file of no tool of the system.
std::string FindHelpTopic(std::string_view helpFile);

} // namespace pages
