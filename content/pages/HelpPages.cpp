#include "content/pages/HelpPages.h"

#include "content/pages/TextCompare.h"
#include "shared/files/FilePaths.h"

#include <filesystem>

namespace pages {

namespace {

constexpr std::string_view kHelpScheme = "x-nerb-help://";

bool EndsInHtml(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return EqualsIgnoringCase(extension, ".htm") || EqualsIgnoringCase(extension, ".html");
}

} // namespace

std::optional<std::string> LocalHelpPage(const std::string& helpFolder, std::string_view url) {
  if (!StartsIgnoringCase(url, kHelpScheme)) return std::nullopt;
  std::string path(url.substr(kHelpScheme.size()));
  path = path.substr(0, path.find_first_of("?#"));
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || path.front() == '/') return std::nullopt;
  const std::string file = (std::filesystem::path(helpFolder) / path).lexically_normal().string();
  if (!EndsInHtml(file) || !files::IsPathInside(file, helpFolder)) return std::nullopt;
  return file;
}

} // namespace pages
