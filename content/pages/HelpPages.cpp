/*
 * Turns help addresses and help file names into pages below a help folder, or into topics from a
 * fixed table. The two page functions work on the text of the path alone and do not check that the
 * page exists. All three functions answer with an empty result when nothing fits.
 */
#include "content/pages/HelpPages.h"

#include "content/pages/TextCompare.h"
#include "shared/files/FilePaths.h"

#include <algorithm>
#include <filesystem>

namespace pages {

namespace {

constexpr std::string_view kHelpScheme = "x-nerb-help://";

bool EndsInHtml(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return EqualsIgnoringCase(extension, ".htm") || EqualsIgnoringCase(extension, ".html");
}

struct HelpTopic {
  std::string_view helpFile;
  std::string_view topic;
};

constexpr HelpTopic kHelpTopics[] = {
    {"Deckbar.chm", "4.0_usingtitles.html#4.1.2.1"}, {"ZolmFretchart.chm", "5.0_tools.html#5.1"},
    {"Zolmtutor.chm", "5.0_tools.html#5.3"},         {"ZolmScore.chm", "5.0_tools.html#5.4"},
    {"ZolmLyric.chm", "5.0_tools.html#5.2"},         {"Bandkit.chm", "5.0_tools.html#5.8"},
    {"ZolmNavigator.chm", "5.0_tools.html#5.6"},     {"Fadeboard.chm", "5.0_tools.html#5.9"},
};

// A name of backslashes alone gives npos, which std::min cuts to the size, so substr returns an
// empty view instead of throwing.
std::string_view WithoutLeadingBackslashes(std::string_view name) {
  return name.substr(std::min(name.find_first_not_of('\\'), name.size()));
}

} // namespace

std::optional<std::string> LocalHelpPage(const std::string& helpFolder, std::string_view url) {
  if (!StartsIgnoringCase(url, kHelpScheme)) return std::nullopt;
  std::string path(url.substr(kHelpScheme.size()));
  // The query and fragment are no part of the file name: "a/b.html#c" becomes "a/b.html".
  path = path.substr(0, path.find_first_of("?#"));
  for (char& c : path)
    if (c == '\\') c = '/';
  // Joining a path that starts with "/" would replace the help folder instead of extending it.
  if (path.empty() || path.front() == '/') return std::nullopt;
  // Dot segments are resolved before the checks below, so "a/../../b.html" is judged by where it
  // really ends up.
  const std::string file = (std::filesystem::path(helpFolder) / path).lexically_normal().string();
  if (!EndsInHtml(file) || !files::IsPathInside(file, helpFolder)) return std::nullopt;
  return file;
}

std::optional<std::string> HelpFilePage(const std::string& helpFolder, std::string_view helpFile) {
  std::string name(helpFile);
  for (char& c : name)
    if (c == '\\') c = '/';
  // Only the base name counts: a help file names no folder.
  const std::string stem = std::filesystem::path(name).stem().string();
  // The stem is empty for an empty name or one that ends in a slash, and ".." is its own stem.
  if (stem.empty() || stem == "." || stem == "..") return std::nullopt;
  return helpFolder + "/" + stem + ".html";
}

std::string FindHelpTopic(std::string_view helpFile) {
  const std::string_view name = WithoutLeadingBackslashes(helpFile);
  for (const HelpTopic& row : kHelpTopics)
    if (EqualsIgnoringCase(name, row.helpFile)) return std::string(row.topic);
  return {};
}

} // namespace pages
