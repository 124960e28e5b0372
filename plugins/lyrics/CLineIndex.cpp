/*
 * Records where each new line starts in a page layout and looks up lines by the time of their
 * first item. The times are read from the layout at each lookup, not copied by Build.
 */
#include "plugins/lyrics/CLineIndex.h"

#include "plugins/lyrics/CLyricPageLayout.h"

#include <new>

namespace lyrics {

bool CLineIndex::Build(const CLyricPageLayout& layout) {
  m_entries.clear();
  m_layout = &layout;
  try {
    int line = 0;
    for (std::size_t i = 0; i < layout.GetCount(); ++i) {
      const LAYOUTITEM* item = layout.GetAt(i);
      if (item->line <= line) continue;
      line = item->line;
      m_entries.push_back({i});
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::optional<std::int64_t> CLineIndex::LineTime(std::size_t line) const {
  const LAYOUTITEM* item = m_layout ? m_layout->GetAt(m_entries[line].itemIndex) : nullptr;
  if (!item || !item->element) return std::nullopt;
  return item->element->time;
}

int CLineIndex::LineAt(std::int64_t time) const {
  if (m_entries.empty()) return 1;
  const auto first = LineTime(0);
  if (!first || time <= *first) return 1;
  const auto last = LineTime(m_entries.size() - 1);
  if (last && time > *last) return static_cast<int>(m_entries.size());
  int line = 1;
  // The scan has no early exit, so entries without a time are passed over and the last match wins.
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (const auto lineTime = LineTime(i); lineTime && *lineTime <= time) line = static_cast<int>(i) + 1;
  return line;
}

} // namespace lyrics
