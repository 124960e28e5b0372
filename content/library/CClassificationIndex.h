#pragma once
// The classifications by code (a framework hash map: its walking order decides the file's
// bytes) and the codes in order of creation. Stored as GroupIndex.idx: U32 n, n classification
// records in walking order, then the codes as a framework string array (Count, Strings).
// Written only when changed; a lookup for change marks it changed too. [any thread]

#include "content/library/BucketMap.h"
#include "content/library/CClassification.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace library {

class CClassificationIndex {
 public:
  /// Files the keyword under its text in the classification of `code` (made when new): merged
  /// into a keyword of that text, else filed. Marks the index changed.
  void AddKeyword(const std::u16string& code, com::ComPtr<CKeywordObject> keyword);
  /// AddKeyword of a keyword of one place, merged by number when the text is filed.
  void AddKeyword(const std::u16string& code, PlaceKeyword& keyword);
  /// Runs `use` on the live classification of `code` under the index lock; false when there is
  /// none. Marks the index changed, since `use` may change it.
  template <class F>
  bool Lookup(const std::u16string& code, F&& use) {
    std::lock_guard lock(m_lock);
    m_changed = true;
    std::unique_ptr<CClassification>* found = m_classifications.Find(code);
    if (found == nullptr) {
      return false;
    }
    use(**found);
    return true;
  }
  int GetCount() const;
  /// The n-th code in order of creation; empty outside 0 to GetCount()-1.
  std::u16string GetCodeAt(int n) const;
  void Clear();
  bool IsChanged() const;

  /// Empties the index and reads the file; the index counts as unchanged afterwards, even when
  /// the read failed.
  void Load(const std::string& path);
  bool Save(const std::string& path);

 private:
  /// The classification of `code`, made (and its code listed) when new.
  CClassification& ClassificationOf(const std::u16string& code);

  void Serialize(CArchive& ar);

  mutable std::mutex m_lock;
  BucketMap<std::u16string, std::unique_ptr<CClassification>> m_classifications;
  std::vector<std::u16string> m_order;
  bool m_changed = true;
};

} // namespace library
