#pragma once
// The pages visited since the manager started, oldest first, with the entry the user jumped
// back to; and the title a package page has in the list. Held in memory only. [UI thread]

#include <string>
#include <vector>

namespace pages {

struct UrlHistoryItem {
  std::string url;
  std::string title;
};

class CUrlHistory {
 public:
  /// Records a visited page: nothing when it is the newest entry already (letter case aside);
  /// after a jump back the entries behind the current one are dropped first.
  void AddUrl(const std::string& url, const std::string& title);
  /// The address of entry `id` (1-based), which becomes the current one; empty, with nothing
  /// changed, for an id outside 1 to the number of entries.
  std::string GoTo(int id);
  const std::vector<UrlHistoryItem>& Items() const { return m_items; }
  /// Whether entry `id` (1-based) is marked in the list: the current one, or the newest when
  /// the user has not jumped back.
  bool IsCurrent(int id) const;

 private:
  std::vector<UrlHistoryItem> m_items;
  int m_current = -1;
};

/// "<package> - <page>"; when the two have 39 characters or more together, each of at least 20
/// characters is cut to its first 19 followed by "..".
std::string HistoryTitle(const std::string& packageTitle, const std::string& pageTitle);

} // namespace pages
