/*
 * Holds the keywords of one classification by text and gives them positions through a second map
 * from number to text. Changes to the keywords only mark that numbering stale; GetAt rebuilds it
 * on the next positional read, so a run of removals costs one rebuild.
 */
#include "content/library/CClassification.h"

#include "content/library/SectionFile.h"

namespace library {

com::ComPtr<CKeywordObject> CClassification::Lookup(std::u16string_view text) const {
  auto it = m_keywords.find(text);
  return it == m_keywords.end() ? nullptr : it->second;
}

bool CClassification::Remove(const std::u16string& text) {
  const bool removed = m_keywords.erase(text) != 0;
  m_cacheStale = m_cacheStale || removed;
  return removed;
}

void CClassification::Replace(const std::u16string& text, com::ComPtr<CKeywordObject> keyword) {
  // Removing first drops the old entry together with its key; the new one is filed from scratch.
  Remove(text);
  m_keywords[text] = std::move(keyword);
  m_cacheStale = true;
}

void CClassification::RebuildCache() {
  m_cache.clear();
  int n = 0;
  for (const auto& [text, keyword] : m_keywords) {
    // Numbers start at 0: the texts "bach" and "mozart" get 0 and 1.
    m_cache.emplace(n++, text);
  }
  m_cacheStale = false;
}

bool CClassification::GetAt(int n, std::u16string& text, com::ComPtr<CKeywordObject>& keyword) {
  if (m_cacheStale) {
    RebuildCache();
  }
  auto cached = m_cache.find(n);
  if (cached == m_cache.end()) {
    // On a miss both outputs keep what the caller had in them.
    return false;
  }
  auto it = m_keywords.find(cached->second);
  if (it == m_keywords.end()) {
    return false;
  }
  text = it->first;
  keyword = it->second;
  return true;
}

void CClassification::Clear() {
  m_keywords.clear();
  m_cache.clear();
  m_cacheStale = false;
}

void CClassification::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteString(ar, m_code);
  } else {
    m_code = ReadString(ar);
  }
  SerializeKeywordMap(ar, m_keywords);
  // This runs after storing as well as after reading, so the numbering is fresh in both cases.
  RebuildCache();
}

} // namespace library
