#pragma once
// Turns a package's catalogue data into keyword entries: the titles of its pages and elements
// and its classified keywords go to the keyword index, the classification index and the search
// index; its Artist keywords go to the artist index. Places are
// "x-nerb://package.<GUID>/<page file>" with "#<element code>" for an element.
// [index engine thread; each target takes its own lock per operation]

#include "content/library/PlaceKeyword.h"

#include <libxml/tree.h>

#include <array>
#include <optional>
#include <string>

namespace schema {
struct IXmlNode;
}

namespace library {

class CArtistIndex;
class CClassificationIndex;
class CKeywordIndex;

class CKeywordExtractor {
 public:
  CKeywordExtractor(CClassificationIndex& classifications, CKeywordIndex& keywords,
                    CKeywordIndex& search)
      : m_classifications(classifications), m_keywords(keywords), m_search(search) {}

  /// Walks the summary tree from `summary` (with the package description node, or null),
  /// filing entries for every titled page and element. False when an XML failure ended the
  /// walk (entries added so far stay). Takes the nodes' locks.
  bool ExtractFromSummary(schema::IXmlNode* summary, schema::IXmlNode* description,
                          const std::u16string& packageGuid, const std::u16string& packageTitle,
                          bool isBook, bool isPublicDomain);

  /// Files the title entries of one place: the title and the package title as keywords, and
  /// the words of the package title in both indexes, under `combined` (CombineTitles of the
  /// two, made once per place).
  void AddEntries(const std::u16string& url, const std::u16string& title,
                  const std::u16string& packageTitle, const std::u16string& combined);
  /// Files a classified keyword of a place whose title entries are filed: the value under its
  /// classification and as a keyword, its words (with the book and public-domain words) in the
  /// search index under `combined`. Its title entries again would change nothing.
  void AddClassifiedEntries(const std::u16string& value, const std::u16string& code,
                            const std::u16string& url, const std::u16string& combined,
                            const std::u16string& packageTitle, bool isBook, bool isPublicDomain);

  /// AddClassifiedEntries for each classified keyword of the description (LegacyID ones
  /// skipped).
  void AddPackageKeywords(xmlNodePtr description, const std::u16string& url,
                          const std::u16string& combined, const std::u16string& packageTitle,
                          bool isBook, bool isPublicDomain);

  /// Files each Artist keyword of the description, as it stands, under the package.
  static void ExtractArtists(schema::IXmlNode* description, const std::u16string& packageGuid,
                             CArtistIndex& artists);

 private:
  void Walk(xmlNodePtr node, xmlNodePtr description, const std::u16string& packageGuid,
            const std::u16string& packageTitle, std::u16string pageFile,
            std::u16string elementCode, bool isBook, bool isPublicDomain);

  /// A keyword of `text` (lower-cased here) with one place; none when none could be made.
  std::optional<PlaceKeyword> MakeKeyword(std::u16string_view text, const std::u16string& url,
                                          const std::u16string& title);
  /// Merges the keyword, when there is one, into `index`; a keyword that could not be filed
  /// for want of memory is left out.
  static void Merge(CKeywordIndex& index, std::optional<PlaceKeyword>& keyword);
  /// The numbers of a place: one place's keywords share its URL and a few titles, so the
  /// places filed last are remembered instead of being looked up in the shared table again.
  const PlaceNumbers& Place(const std::u16string& url, const std::u16string& title);

  struct RecentPlace {
    std::u16string url;
    std::u16string title;
    PlaceNumbers numbers;
  };

  CClassificationIndex& m_classifications;
  CKeywordIndex& m_keywords;
  CKeywordIndex& m_search;
  std::array<RecentPlace, 4> m_recentPlaces;
  std::size_t m_nextRecent = 0;
};

} // namespace library
