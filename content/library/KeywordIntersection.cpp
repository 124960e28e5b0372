#include "content/library/KeywordIntersection.h"

#include "content/library/CUrlTitleIndex.h"

#include <algorithm>
#include <span>

namespace library {

void IntersectKeywords(const std::vector<const CKeyword*>& records,
                       std::map<std::u16string, std::u16string>& result) {
  if (records.empty()) {
    return;
  }
  const CKeyword& first = *records.front();
  const std::span<const CKeyword* const> others(records.begin() + 1, records.end());
  // What the result held before is known by text only.
  for (auto it = result.begin(); it != result.end();) {
    const bool everywhere =
        std::all_of(others.begin(), others.end(), [&](const CKeyword* k) { return k->HasUrl(it->first); });
    it = everywhere ? std::next(it) : result.erase(it);
  }
  CUrlTitleIndex* table = SharedUrlTitleTable();
  if (table == nullptr) {
    return;  // every title reads as empty: no place qualifies
  }
  table->ReadTables([&](const CStringTable& urls, const CStringTable& titles, const UrlPageLinks& links) {
    // The number a lookup of URL u's text finds; a number outside the table reads as the
    // empty text.
    const auto lookupNumber = [&](int u) {
      if (u < 0 || u >= urls.Count()) {
        return urls.Find(std::u16string());
      }
      return urls.HasRepeatedTexts() ? urls.Find(urls.Texts()[static_cast<std::size_t>(u)]) : u;
    };
    // HasUrl of every other record, by number.
    const auto everyOtherHas = [&](int u) {
      const int number = lookupNumber(u);
      const int page = links.PageOf(u);
      return std::all_of(others.begin(), others.end(), [&](const CKeyword* k) {
        return k->HasAssociation(number) || (page != UrlPageLinks::kNoPage && k->HasAssociation(page));
      });
    };
    const auto add = [&](int u, int t) {
      if (titles.HasTextAt(t) && everyOtherHas(u)) {
        result.emplace(urls.GetAt(u), titles.GetAt(t));
      }
    };

    const CKeyword* rarest = *std::min_element(
        records.begin(), records.end(), [](const CKeyword* a, const CKeyword* b) { return a->Count() < b->Count(); });
    // Starting from another record than the first needs every URL text under its own number
    // (no repeated texts, no empty one that numbers outside the table would also read as) and
    // no place numbered -1, which only a walk of the first record tests.
    const bool fromRarest = rarest != &first && !urls.HasRepeatedTexts() &&
                            urls.Find(std::u16string()) < 0 && !rarest->HasAssociation(-1);
    if (!fromRarest) {
      // In walking order: of two places with one URL text, the first keeps its title.
      for (const auto& [u, t] : first.Associations()) {
        add(u, t);
      }
      return;
    }
    // A place of the first record passes the rarest one when the rarest holds its URL or its
    // page, so the candidates are the rarest's URLs and the places on them.
    std::vector<int> candidates;
    rarest->ForEachAssociation([&](int r, int) {
      if (first.HasAssociation(r)) {
        candidates.push_back(r);
      }
      for (int place : links.PlacesOn(r)) {
        if (first.HasAssociation(place)) {
          candidates.push_back(place);
        }
      }
    });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int u : candidates) {
      add(u, *first.TitleOf(u));
    }
  });
}

} // namespace library
