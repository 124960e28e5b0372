#pragma once
// A package's search member (SearchIndex.edx): Count (WORD, 0xFFFF escapes a DWORD), then per
// entry a String keyword text, a U32 n and n pairs of Strings (place URL, place title).

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CArchive;

namespace library {

struct SearchMemberEntry {
  std::u16string text;
  std::vector<std::pair<std::u16string, std::u16string>> places; ///< (URL, title)
};

/// Reads the entries one by one, handing each to `entry` as soon as it is whole; throws
/// CArchiveException on bad data (entries handed on before stay handed on).
void ReadSearchMember(CArchive& ar, const std::function<void(SearchMemberEntry&)>& entry);

/// Writes a member of `entries`, for packages made by content tools and for tests.
void WriteSearchMember(CArchive& ar, const std::vector<SearchMemberEntry>& entries);

} // namespace library
