#pragma once
// The page of every URL of the URL table by number: a URL holding '#' names a place on a page,
// the page being the URL up to its last '#'. Keyword intersections test places by these numbers
// instead of by text, and find the places on a page from the page's number. Kept beside the URL
// table as texts are added. [one thread at a time: the URL table's lock]

#include "content/library/CStringTable.h"

#include <climits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace library {

class UrlPageLinks {
 public:
  /// PageOf of a URL without '#'.
  static constexpr int kNoPage = INT_MIN;

  /// Takes note of the text just appended to `urls` as number `n`.
  void Added(const CStringTable& urls, int n);
  /// Links every text of `urls` anew (after the table was read).
  void Rebuild(const CStringTable& urls);
  void Clear();

  /// The number that a lookup of URL `n`'s page text finds (-1 when the table lacks it), or
  /// kNoPage when the text holds no '#' or `n` is no number of the table.
  int PageOf(int n) const;
  /// The URL numbers whose page is number `page`.
  std::span<const int> PlacesOn(int page) const;

 private:
  /// Links URL `n` to its page when its text holds '#'.
  void LinkToPage(const CStringTable& urls, int n);
  void Link(int n, int page);

  std::vector<int> m_pageOf;
  std::unordered_map<int, std::vector<int>> m_placesOn;
  /// Places whose page text is not in the table yet, by that text.
  std::unordered_map<std::u16string, std::vector<int>> m_waiting;
};

} // namespace library
