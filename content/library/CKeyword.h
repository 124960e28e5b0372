#pragma once
// The record of one keyword: its lower-case text and its places, a map from URL number to
// title number into the shared URL and title table, walked in the framework hash map's order.
// Stored as String text, U32 m, m pairs (U32 URL number, U32 title number). [one thread at a
// time]

#include "content/library/BucketMap.h"
#include "content/library/PlaceNumbers.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CArchive;

namespace library {

/// Finds or adds the texts of a place in the shared table (title, URL, page, in that order);
/// -1 for each without a table.
PlaceNumbers FilePlaceTexts(const std::u16string& url, const std::u16string& title);
/// FilePlaceTexts for a place at the URL of `filed`, whose URL and page are filed already:
/// only the title is found or added.
PlaceNumbers FileTitleAtPlace(const PlaceNumbers& filed, const std::u16string& title);

class CKeyword {
 public:
  const std::u16string& Text() const { return m_text; }
  /// Sets the text, lower-cased.
  void SetText(std::u16string_view text);

  std::size_t Count() const { return m_associations.Size(); }
  /// The (URL number, title number) pairs in walking order.
  std::vector<std::pair<std::int32_t, std::int32_t>> Associations() const;
  /// Sets the title number of a URL number.
  void SetAssociation(std::int32_t url, std::int32_t title);
  bool HasAssociation(std::int32_t url) const { return m_associations.Contains(url); }
  /// The title number of a URL number, or null.
  const std::int32_t* TitleOf(std::int32_t url) const { return m_associations.Find(url); }
  /// Calls `visit(url number, title number)` for every pair, in no particular order.
  template <class Visit>
  void ForEachAssociation(Visit&& visit) const {
    m_associations.ForEach(visit);
  }

  /// Adds a place by its texts (found or added in the shared table); a URL holding '#' also
  /// files the URL up to its last '#' with the same title.
  void AddPackage(const std::u16string& url, const std::u16string& title);
  /// AddPackage with the numbers FilePlaceTexts gave.
  void AddPlace(const PlaceNumbers& place);
  /// Merges a place given by texts that are only looked up, never added: a URL present here
  /// keeps its title.
  void MergePlace(const std::u16string& url, const std::u16string& title);
  /// Merges a place by its numbers as MergeRecord merges a record of that one place: the
  /// URL and the page (when there is one), each only when absent, in that record's walking
  /// order.
  void MergePlace(const PlaceNumbers& place);
  /// MergePlace for every place of `other`, a record over the same table, by number.
  void MergeRecord(const CKeyword& other);
  /// The title of `url`: exact, then the first URL containing it, then both again with the
  /// URL up to its last '#'. False when nothing matched.
  bool FindURL(const std::u16string& url, std::u16string& title) const;
  /// Whether `url` (or the URL up to its last '#') is a place; no substring search.
  bool HasUrl(const std::u16string& url) const;

  /// The record's stored form.
  void Write(CArchive& ar) const;
  /// Reads a record, lower-casing its text and adding the pairs read.
  void Read(CArchive& ar);

 private:
  bool FindExactOrContained(const std::u16string& url, std::u16string& title) const;

  BucketMap<std::int32_t, std::int32_t> m_associations;
  std::u16string m_text;
};

/// The URL up to (not including) its last '#', or empty when it holds none.
std::u16string PageUrlOf(const std::u16string& url, bool& hadHash);

} // namespace library
