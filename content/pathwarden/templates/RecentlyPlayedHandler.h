#pragma once
// "{?most_recently_played_<suffix>}": the packages of a content-usage list (suffix "songs",
// "books" or "play"), newest first, as the block "most_recently_played_<suffix>" with link,
// title and "Play" per package. GUIDs the library no longer knows are taken off the list.

#include "content/pathwarden/templates/PlaceholderHandler.h"

struct ICrateshelfAccess;

namespace pathwarden {

class ScriptDataBlock;

class RecentlyPlayedHandler final : public PlaceholderHandler {
 public:
  RecentlyPlayedHandler(std::string suffix, IUnknown* pathwarden, const PlaceholderServices& services);

  void Expand(CChunkQueue& page, const std::string& handle) override;

  /// Carries the song and book lists over into an empty played list, oldest first so that
  /// the newest ends in front; only packages the library knows. Runs once: a played list
  /// that holds an entry is left alone.
  static void MigrateRecentLists(const PlaceholderServices& services);

 private:
  std::string m_suffix;
};

} // namespace pathwarden
