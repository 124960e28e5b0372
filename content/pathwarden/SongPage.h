#pragma once
// The player's home page as the address of a song: the home page with the song's name as its
// fragment, which the page shows. Every caller that sends the view home builds it here; the
// page manager, which reaches the navigation manager only through its interface, does too,
// hence inline. [any thread]

#include "content/download/UrlEncoding.h"
#include "content/pathwarden/BrowserView.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pathwarden {

/// The home page naming the song of the file `songPath`: the file's name without its folder
/// and extension, percent-encoded, as the fragment.
inline std::string SongPageUrl(const std::string& songPath) {
  return std::string(kHomePageUrl) + "#" + download::PercentEncode(std::filesystem::path(songPath).stem().string());
}

/// Whether `url` is the home page with a song's name in its fragment.
inline bool IsSongPageUrl(const std::string& url) {
  const std::string_view home(kHomePageUrl);
  return url.size() > home.size() + 1 && url.starts_with(home) && url[home.size()] == '#';
}

} // namespace pathwarden
