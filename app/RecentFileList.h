#pragma once
// RecentFileList: the songs opened or saved last, newest first, as File's numbered entries
// show them. The list lives in the profile ("Recent File List", "File1" to "File10") and is
// written there on every change, so the next start finds it however this one ends.

#include <cstddef>
#include <string>
#include <vector>

namespace registry {
class Profile;
}

namespace app {

class RecentFileList {
 public:
  /// The list keeps this many entries; the oldest goes when an eleventh comes.
  static constexpr std::size_t kMaxEntries = 10;

  /// An empty list kept in `profile`, which must outlive it.
  explicit RecentFileList(registry::Profile& profile) : m_profile(profile) {}

  /// Reads the list from the profile (empty entries skipped). [UI thread]
  void Load();
  /// Puts `path` first; an entry of the same path moves there instead of being held twice.
  /// An empty path is ignored. [UI thread]
  void Add(const std::string& path);
  /// Removes the entry at `index` (nothing past the end). [UI thread]
  void Remove(std::size_t index);
  /// The entries, newest first.
  const std::vector<std::string>& Entries() const { return m_paths; }

 private:
  void Save();

  registry::Profile& m_profile;
  std::vector<std::string> m_paths;
};

} // namespace app
