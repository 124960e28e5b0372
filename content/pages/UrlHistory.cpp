/*
 * Keeps the visits in one list with a jump position, m_current: a zero-based index, or -1 while
 * the newest entry counts as current. Ids from callers are one-based.
 */
#include "content/pages/UrlHistory.h"

#include "content/pages/TextCompare.h"

namespace pages {

void CUrlHistory::AddUrl(const std::string& url, const std::string& title) {
  if (!m_items.empty() && EqualsIgnoringCase(m_items.back().url, url)) return;
  if (m_current >= 0) {
    // After a jump to entry 2 of 5, m_current is 1: entries 3 to 5 go and the new page becomes
    // entry 3.
    m_items.resize(static_cast<std::size_t>(m_current) + 1);
    m_current = -1;
  }
  m_items.push_back({url, title});
}

std::string CUrlHistory::GoTo(int id) {
  if (id < 1 || id > static_cast<int>(m_items.size())) return {};
  m_current = id - 1;
  return m_items[static_cast<std::size_t>(m_current)].url;
}

bool CUrlHistory::IsCurrent(int id) const {
  return m_current < 0 ? id == static_cast<int>(m_items.size()) : id - 1 == m_current;
}

std::string HistoryTitle(const std::string& packageTitle, const std::string& pageTitle) {
  constexpr std::size_t kLongTogether = 39;
  constexpr std::size_t kLongTitle = 20;
  const bool shorten = packageTitle.size() + pageTitle.size() >= kLongTogether;
  const auto cut = [&](const std::string& title) {
    // Lengths 25 and 14 reach 39, so the first is cut to 21 with its dots and the second stays
    // whole.
    return shorten && title.size() >= kLongTitle ? title.substr(0, kLongTitle - 1) + ".." : title;
  };
  return cut(packageTitle) + " - " + cut(pageTitle);
}

} // namespace pages
