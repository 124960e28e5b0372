/*
 * Turns the text keys of a URL into calls on one package library query. ApplyNavigatorQuery finds
 * the query's handle, then runs one helper per group of keys; each helper reads the URL again and
 * passes its values to the library under that handle. The helpers share no state, and they differ
 * in what an absent or unknown value does.
 */
#include "content/pathwarden/NavigatorQuery.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/SplitIntoWords.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/ContentUrl.h"

#include <utility>

namespace pathwarden {
namespace {

// Compares exactly, case included, so "Title" does not match "title" and yields `otherwise`.
template <std::size_t N>
LONG ValueFromTable(const std::string& value, const std::pair<const char*, LONG> (&table)[N], LONG otherwise) {
  for (const auto& [name, number] : table)
    if (value == name) return number;
  return otherwise;
}

void ApplyFilterKeywords(const std::string& url, ICrateshelfAccess& library, BSTR handle) {
  std::string keywords;
  if (!GetQueryValue("filterkeyword", url, keywords)) return;
  // A key that is present but empty still clears the list, which leaves the query without
  // keywords.
  if (FAILED(library.ClearFilterKeywordList(handle)) || keywords.empty()) return;
  const std::u16string text = com::ToUtf16(com::FromUtf8(keywords));
  for (const std::u16string& word : library::SplitIntoWords(text)) {
    navigation::OwnedBstr wordText(com::ToUtf8(com::FromUtf16(word)));
    library.AddFilterKeyword(handle, wordText.Get());
  }
}

void ApplySortOrder(const std::string& url, ICrateshelfAccess& library, BSTR handle) {
  static constexpr std::pair<const char*, LONG> kOrders[] = {
      {"title", 1}, {"author", 2}, {"artist", 3}, {"person", 4}, {"instrument", 5}, {"default", 0}};
  std::string sort, direction;
  // Both keys are needed: "sort" without "sortdir" leaves the query's order as it was.
  if (!GetQueryValue("sort", url, sort) || !GetQueryValue("sortdir", url, direction)) return;
  // Anything but "descending" sorts upwards. For example, sort=artist with sortdir=descending
  // passes order 3 and FALSE.
  const LONG ascending = direction == "descending" ? FALSE : TRUE;
  library.SetQuerySortOrder(handle, ValueFromTable(sort, kOrders, 0), ascending);
}

void ApplyFilter(const std::string& url, ICrateshelfAccess& library, BSTR handle) {
  static constexpr std::pair<const char*, LONG> kFilters[] = {{"installed", 7}, {"purchased", 6}, {"all", 15}};
  std::string filter;
  // An unknown filter name sets the flags to 0, while an absent key makes no call.
  if (GetQueryValue("filter", url, filter)) library.SetQueryFilterFlags(handle, ValueFromTable(filter, kFilters, 0));
}

void ApplyContentType(const std::string& url, ICrateshelfAccess& library, BSTR handle) {
  std::string type;
  if (!GetQueryValue("contenttype", url, type)) return;
  // An unknown type matches no branch and leaves the query's content type unchanged.
  if (type == "sheets") library.SetQueryContentType(handle, TRUE, FALSE);
  else if (type == "books") library.SetQueryContentType(handle, FALSE, TRUE);
  else if (type == "all") library.SetQueryContentType(handle, TRUE, TRUE);
}

void ApplyGrouping(const std::string& url, ICrateshelfAccess& library, BSTR handle) {
  std::string grouping;
  const bool present = GetQueryValue("groupsongsby", url, grouping);
  // Unlike the other keys, this one is applied even when absent: only "none" gives 0, everything
  // else gives 1.
  library.SetGroupSongsBy(handle, present && grouping == "none" ? 0 : 1);
}

} // namespace

void ApplyNavigatorQuery(const std::string& url, ICrateshelfAccess* library, std::string& handle) {
  handle.clear();
  // The handle is stored before the library is checked, so the caller gets it even when `library`
  // is null.
  if (!GetQueryValue("handle", url, handle) || handle.empty() || !library) return;
  navigation::OwnedBstr handleText(handle);
  ApplyFilterKeywords(url, *library, handleText.Get());
  ApplySortOrder(url, *library, handleText.Get());
  ApplyFilter(url, *library, handleText.Get());
  ApplyContentType(url, *library, handleText.Get());
  ApplyGrouping(url, *library, handleText.Get());
}

} // namespace pathwarden
