#pragma once
// CLineIndex: the first item of every line of a page layout, to find the line in force at a
// time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lyrics {

class CLyricPageLayout;

/// One line's first item, by its index in the layout (an index, not a pointer, so that an
/// index left behind by a failed layout reads nothing freed).
struct LINEINDEXENTRY {
  std::size_t itemIndex = 0;
};

class CLineIndex {
 public:
  /// One entry for each item whose line is beyond the line of the entry before. The index
  /// reads `layout` later, which must outlive it. False when memory runs out. [UI thread]
  bool Build(const CLyricPageLayout& layout);
  /// The 1-based line in force at `time`, judged by each line's first element time: 1 up to
  /// the first line's time, the number of lines after the last line's, otherwise the last
  /// line whose time is not after `time`. 1 for an empty index.
  int LineAt(std::int64_t time) const;

  const LINEINDEXENTRY* GetAt(std::size_t index) const {
    return index < m_entries.size() ? &m_entries[index] : nullptr;
  }
  std::size_t GetCount() const { return m_entries.size(); }
  int GetLast() const { return static_cast<int>(m_entries.size()) - 1; }
  void RemoveAll() { m_entries.clear(); }

 private:
  /// The time of the element of entry `line`'s item; nullopt when the layout no longer has it.
  std::optional<std::int64_t> LineTime(std::size_t line) const;

  const CLyricPageLayout* m_layout = nullptr;
  std::vector<LINEINDEXENTRY> m_entries;
};

} // namespace lyrics
