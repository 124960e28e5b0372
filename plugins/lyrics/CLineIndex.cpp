#include "plugins/lyrics/CLineIndex.h"

#include "plugins/lyrics/CLyricPageLayout.h"

#include <new>

namespace lyrics {

bool CLineIndex::Build(const CLyricPageLayout& layout) {
  m_entries.clear();
  try {
    int line = 0;
    for (std::size_t i = 0; i < layout.GetCount(); ++i) {
      const LAYOUTITEM* item = layout.GetAt(i);
      if (item->line <= line) continue;
      line = item->line;
      m_entries.push_back({item, i});
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int CLineIndex::LineAt(std::int64_t time) const {
  if (m_entries.empty() || time <= m_entries.front().item->element->time) return 1;
  if (time > m_entries.back().item->element->time) return static_cast<int>(m_entries.size());
  int line = 1;
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].item->element->time <= time) line = static_cast<int>(i) + 1;
  return line;
}

} // namespace lyrics
