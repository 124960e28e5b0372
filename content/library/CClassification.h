#pragma once
// One classification (such as Artist or Instrument): its code and its keywords by text, with
// the positional cache that numbers the texts in ascending order. [one thread at a time: the
// classification index locks around it]

#include "content/library/CKeywordIndex.h"

#include <map>
#include <string>
#include <string_view>

namespace library {

class CClassification {
 public:
  explicit CClassification(std::u16string code = {}) : m_code(std::move(code)) {}

  const std::u16string& GetCode() const { return m_code; }
  /// The keyword filed under `text`, or null.
  com::ComPtr<CKeywordObject> Lookup(std::u16string_view text) const;
  /// Removes the entry; whether there was one (the cache then goes stale).
  bool Remove(const std::u16string& text);
  /// Remove, then file `keyword` under `text`.
  void Replace(const std::u16string& text, com::ComPtr<CKeywordObject> keyword);
  /// The n-th text in ascending order and its keyword; false outside the list.
  bool GetAt(int n, std::u16string& text, com::ComPtr<CKeywordObject>& keyword);
  std::size_t Count() const { return m_keywords.size(); }
  void Clear();

  /// The record in GroupIndex.idx: String code, then the keyword map.
  void Serialize(CArchive& ar);

 private:
  void RebuildCache();

  KeywordMap m_keywords;
  std::map<int, std::u16string> m_cache;
  bool m_cacheStale = false;
  std::u16string m_code;
};

} // namespace library
