#include "content/library/CStringTable.h"

#include "content/library/SectionFile.h"

namespace library {

int CStringTable::Add(const std::u16string& text) {
  auto [it, added] = m_numbers.try_emplace(text, Count());
  if (added) {
    m_texts.push_back(text);
  }
  return it->second;
}

int CStringTable::Find(const std::u16string& text) const {
  auto it = m_numbers.find(text);
  return it == m_numbers.end() ? -1 : it->second;
}

std::u16string CStringTable::GetAt(int n) const {
  std::u16string text;
  At(n, text);
  return text;
}

bool CStringTable::At(int n, std::u16string& text) const {
  if (n < 0 || n >= Count()) {
    return false;
  }
  text = m_texts[static_cast<std::size_t>(n)];
  return true;
}

void CStringTable::Clear() {
  m_numbers.clear();
  m_texts.clear();
  m_repeated = false;
}

void CStringTable::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteU32(ar, static_cast<std::uint32_t>(m_texts.size()));
    for (const std::u16string& text : m_texts) {
      WriteString(ar, text);
    }
    return;
  }
  Clear();
  const std::uint32_t count = ReadU32Count(ar, 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string text = ReadString(ar);
    const bool added = m_numbers.insert_or_assign(text, static_cast<int>(m_texts.size())).second;
    m_repeated = m_repeated || !added;
    m_texts.push_back(std::move(text));
  }
}

} // namespace library
