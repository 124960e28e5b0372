#pragma once
// Turns a package's catalogue data into keyword entries: the titles of its pages and elements
// and its classified keywords go to the keyword index, the classification index and the search
// index; its Artist keywords go to the artist index. Places are
// "x-nerb://package.<GUID>/<page file>" with "#<element code>" for an element.
//
// Each text is read once and its words are views into it, lower-cased one after the other
// into one buffer: a string is made only where an index files a word new.
// [index engine thread; the keyword and search indexes are held for the whole of a walk, the
// other targets lock per operation]

#include "content/library/CKeywordIndex.h"
#include "content/library/PagePlace.h"
#include "content/library/PlaceKeyword.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace schema {
struct IXmlNode;
}

namespace library {

class CArtistIndex;
class CClassificationIndex;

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

  /// Files each Artist keyword of the description, as it stands, under the package.
  static void ExtractArtists(schema::IXmlNode* description, const std::u16string& packageGuid,
                             CArtistIndex& artists);

 private:
  /// What the walk needs of the package on every node.
  struct Package {
    const std::u16string& guid;
    const std::u16string& title;
    bool isBook;
    bool isPublicDomain;
  };

  void Walk(xmlNodePtr node, xmlNodePtr description, const Package& package,
            const std::u16string& pageFile, const std::u16string& elementCode);

  /// Files the title entries of a place: its title and the package title as keywords, and
  /// the words of the package title in both indexes under the combined title.
  void AddEntries(PagePlace& place);
  /// Files a classified keyword of a place whose title entries are filed: the value under its
  /// classification and as a keyword, its words (with the book and public-domain words, the
  /// first time at the place) in the search index under the combined title. Its title entries
  /// again would change nothing, as would those words again.
  void AddClassifiedEntries(std::u16string_view value, const std::u16string& code, PagePlace& place,
                            const Package& package);
  /// AddClassifiedEntries for each classified keyword of the description (LegacyID ones
  /// skipped).
  void AddPackageKeywords(xmlNodePtr description, PagePlace& place, const Package& package);

  /// Runs `file(keyword)` with the keyword of `text` (lower-cased here) at the place under
  /// `title`; nothing when none could be made for want of memory.
  template <class File>
  void WithKeyword(std::u16string_view text, PagePlace& place, PagePlace::Title title, File&& file);
  /// Merges the keyword through `run`; a keyword that could not be filed for want of memory
  /// is left out.
  static void Merge(CKeywordIndex::MergeRun& run, PlaceKeyword& keyword);

  /// The merges into the keyword and the search index during a walk, each index held once.
  struct MergeRuns {
    CKeywordIndex::MergeRun keywords;
    CKeywordIndex::MergeRun search;
  };

  CClassificationIndex& m_classifications;
  CKeywordIndex& m_keywords;
  CKeywordIndex& m_search;
  MergeRuns* m_runs = nullptr; ///< while ExtractFromSummary walks
  // The lower-cased text of the keyword being filed.
  std::u16string m_lowered;
};

} // namespace library
