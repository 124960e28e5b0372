/*
 * Maintains two directions of one relation by URL number: place to page in m_pageOf, and page to
 * places in m_placesOn. Added handles one appended text, Rebuild the whole table, and both end in
 * LinkToPage. A place whose page is not in the table waits under the page's text until Added sees
 * that text.
 */
#include "content/library/UrlPageLinks.h"

namespace library {

void UrlPageLinks::Link(int n, int page) {
  // m_pageOf must already reach `n`; Added and Rebuild size it first.
  m_pageOf[static_cast<std::size_t>(n)] = page;
  if (page >= 0) {
    m_placesOn[page].push_back(n);
  }
}

void UrlPageLinks::LinkToPage(const CStringTable& urls, int n) {
  const std::u16string& text = urls.Texts()[static_cast<std::size_t>(n)];
  const std::size_t hash = text.rfind(u'#');
  if (hash == std::u16string::npos) {
    return;
  }
  // For "a#b#c" the page is "a#b".
  std::u16string page = text.substr(0, hash);
  const int pageNumber = urls.Find(page);
  Link(n, pageNumber);
  if (pageNumber < 0) {
    m_waiting[std::move(page)].push_back(n);
  }
}

void UrlPageLinks::Added(const CStringTable& urls, int n) {
  m_pageOf.resize(static_cast<std::size_t>(urls.Count()), kNoPage);
  // Places filed before their page: the page has its number now.
  if (!m_waiting.empty()) {
    const auto waiting = m_waiting.find(urls.Texts()[static_cast<std::size_t>(n)]);
    if (waiting != m_waiting.end()) {
      for (int place : waiting->second) {
        Link(place, n);
      }
      // Erased after the loop, which still reads the entry's list; Link touches the other two
      // containers and leaves this one valid.
      m_waiting.erase(waiting);
    }
  }
  LinkToPage(urls, n);
}

void UrlPageLinks::Rebuild(const CStringTable& urls) {
  Clear();
  m_pageOf.assign(static_cast<std::size_t>(urls.Count()), kNoPage);
  for (int n = 0; n < urls.Count(); ++n) {
    LinkToPage(urls, n);
  }
}

void UrlPageLinks::Clear() {
  m_pageOf.clear();
  m_placesOn.clear();
  m_waiting.clear();
}

int UrlPageLinks::PageOf(int n) const {
  return n >= 0 && static_cast<std::size_t>(n) < m_pageOf.size() ? m_pageOf[static_cast<std::size_t>(n)]
                                                                 : kNoPage;
}

std::span<const int> UrlPageLinks::PlacesOn(int page) const {
  const auto found = m_placesOn.find(page);
  return found == m_placesOn.end() ? std::span<const int>() : std::span<const int>(found->second);
}

} // namespace library
