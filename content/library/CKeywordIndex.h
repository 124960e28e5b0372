#pragma once
// A keyword index: keyword texts to keyword objects (binary order of UTF-16 units), stored as
// U32 k and k keyword records in text order (KeywordsIndex.idx, SearchIndex.idx; also inside
// GroupIndex.idx). Written only when changed. Every operation holds the index's recursive
// lock. [any thread]

#include "content/library/CKeywordObject.h"
#include "content/library/CStringTable.h"
#include "content/library/PlaceKeyword.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace schema {
struct IXmlNode;
}

namespace library {

/// Texts to keyword objects; looked up by views too, as the extraction holds its words.
using KeywordMap = std::map<std::u16string, com::ComPtr<CKeywordObject>, std::less<>>;

/// Writes a keyword map; reads one into `map` (emptied first), each record filed under its
/// lower-cased text, a later record of the same text replacing the earlier one.
void SerializeKeywordMap(CArchive& ar, KeywordMap& map);
/// Reads the records of a keyword map in the order stored, handing each keyword to `file`.
void ReadKeywordRecords(CArchive& ar, const std::function<void(com::ComPtr<CKeywordObject>)>& file);

class CKeywordIndex {
 public:
  /// Files a new keyword whose text is all letters and digits, or merges the keyword into the
  /// one filed under its text; a new keyword of other text is dropped. Marks the index changed.
  void Merge(com::ComPtr<CKeywordObject> keyword);
  /// Merge of a keyword of one place: merged by number into the keyword filed under its text,
  /// else its object filed when the text is all letters and digits.
  void Merge(PlaceKeyword& keyword);

  /// Holds the index's lock for a run of merges from one thread, such as a package's keywords,
  /// so that each merge does not take it again. Other calls from the holding thread still
  /// work (the lock is re-entrant); other threads wait until the run ends.
  class MergeRun {
   public:
    explicit MergeRun(CKeywordIndex& index) : m_index(index), m_hold(index.m_lock) {}
    /// Merge(PlaceKeyword&) under the run's hold.
    void Merge(PlaceKeyword& keyword) { m_index.MergeHeld(keyword); }

   private:
    CKeywordIndex& m_index;
    std::lock_guard<std::recursive_mutex> m_hold;
  };
  /// The object filed under exactly `text`, or null.
  com::ComPtr<CKeywordObject> Lookup(const std::u16string& text) const;
  std::size_t Count() const;
  void Clear();
  bool IsChanged() const;
  /// Every non-empty text, ascending.
  std::vector<std::u16string> ListTexts() const;
  /// The places (URL to title) of the first keyword, with a non-empty title, that every other
  /// keyword has too (HasUrl). An empty index leaves `result` unchanged.
  void MatchAll(std::map<std::u16string, std::u16string>& result) const;
  /// MatchAll over the keywords filed under `texts` (each taken once, in text order), read
  /// under the index lock. False, with `result` unchanged, when a text is not filed.
  bool MatchTexts(const std::vector<std::u16string>& texts,
                  std::map<std::u16string, std::u16string>& result) const;

  /// Merges a package's search member (SearchIndex.edx) read from `memberPath`: each entry is
  /// filed or merged without the alphanumeric test; with a summary node and a package title,
  /// places whose title is empty or the URL itself get the title from the summary. Entries
  /// before a read failure stay; the index is marked changed in any case.
  void MergePackageMember(const std::string& memberPath, schema::IXmlNode* summary,
                          const std::u16string& packageTitle);

  void Load(const std::string& path);
  bool Save(const std::string& path);

 private:
  /// Merges the keyword into the one filed under `text`, or files it there when none is and
  /// `fileNew` allows.
  void FileOrMerge(const std::u16string& text, com::ComPtr<CKeywordObject> keyword, bool fileNew);
  /// Merge(PlaceKeyword&) with the lock held.
  void MergeHeld(PlaceKeyword& keyword);
  /// The object filed under exactly `text`, or null.
  CKeywordObject* Find(std::u16string_view text) const;
  /// Files `keyword` under `text`, replacing what was filed there.
  void File(std::u16string_view text, com::ComPtr<CKeywordObject> keyword);
  /// The numbers of the filed texts in text order; sorted again after a new text was filed.
  const std::vector<int>& TextOrder() const;
  void Empty();
  void Write(CArchive& ar) const;

  mutable std::recursive_mutex m_lock;
  // Every keyword of every package is filed or merged by its text, so the texts are numbered
  // in a hashed table, each number's object beside it; the text order that the files and the
  // listings keep is made only when one asks for it, rather than kept up at every filing.
  CStringTable m_texts;
  std::vector<com::ComPtr<CKeywordObject>> m_objects; ///< by the number of their text
  mutable std::vector<int> m_order;                   ///< see TextOrder
  mutable bool m_orderKnown = true;
  bool m_changed = true;
};

} // namespace library
