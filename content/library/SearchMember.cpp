/*
 * Reads and writes a package's search entries with the string and count encodings of SectionFile;
 * both functions must keep the same field order.
 */
#include "content/library/SearchMember.h"

#include "content/library/SectionFile.h"

namespace library {

void ReadSearchMember(CArchive& ar, const std::function<void(SearchMemberEntry&)>& entry) {
  // An entry is at least a 1-byte string length and a U32 count.
  const std::uint32_t count = ReadCount(ar, 5);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A fresh entry each round lets the callback move its contents out.
    SearchMemberEntry read;
    read.text = ReadString(ar);
    // Each pair takes at least two 1-byte string lengths. The check comes before the reserve, so a
    // corrupt count throws instead of allocating.
    const std::uint32_t places = ReadU32Count(ar, 2);
    read.places.reserve(places);
    for (std::uint32_t p = 0; p < places; ++p) {
      std::u16string url = ReadString(ar);
      std::u16string title = ReadString(ar);
      read.places.emplace_back(std::move(url), std::move(title));
    }
    entry(read);
  }
}

void WriteSearchMember(CArchive& ar, const std::vector<SearchMemberEntry>& entries) {
  ar.WriteCount(entries.size());
  for (const SearchMemberEntry& entry : entries) {
    WriteString(ar, entry.text);
    WriteU32(ar, static_cast<std::uint32_t>(entry.places.size()));
    for (const auto& [url, title] : entry.places) {
      WriteString(ar, url);
      WriteString(ar, title);
    }
  }
}

} // namespace library
