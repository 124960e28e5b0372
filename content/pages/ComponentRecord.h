#pragma once
// A component the manager hands to the host with a page plug-in load: its class, its title and
// its parameter tables; and the iterator over a list of them that goes with the load, with one
// cursor in each of the current record's tables.

#include "platform/com/Guid.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pages {

/// Parameters by name, in ascending name order; a name is kept once.
using ParameterTable = std::map<std::string, std::string>;

/// Adds `name` = `value` unless the table has the name already (the first value is kept).
void AddParameter(ParameterTable& table, const std::string& name, const std::string& value);

/// The value of `name`, or none.
std::optional<std::string> FindParameter(const ParameterTable& table, const std::string& name);

struct ComponentRecord {
  CLSID clsid{};
  std::optional<std::string> title;  ///< none when the component list names no title
  ParameterTable parameters;
  ParameterTable secondParameters;
};

/// A cursor in one table of the iterator's current record; its address is the handle the
/// host passes back.
struct ParameterCursor {
  ParameterTable::const_iterator at;
};

/// A position in a list of component records, handed to the host while a load lasts.
class CPagePluginIterator {
 public:
  /// Stands on record `position` with both cursors on the first entries of its tables.
  explicit CPagePluginIterator(const std::vector<ComponentRecord>& records, std::size_t position = 0);
  virtual ~CPagePluginIterator() = default;

  /// The record at the position; null past the end.
  const ComponentRecord* Current() const {
    return m_position < m_records->size() ? &(*m_records)[m_position] : nullptr;
  }
  bool IsDone() const { return Current() == nullptr; }
  /// Moves to the next record (its cursors are set by the next ResetCursors); true at the end.
  bool MoveNext();
  /// Both cursors back on the first entries of the current record's tables.
  void ResetCursors();

  /// The cursor in the first (parameters) or the second table.
  ParameterCursor* FirstCursor() { return &m_cursor1; }
  ParameterCursor* SecondCursor() { return &m_cursor2; }
  /// The table `cursor` walks, or null when it is neither cursor of this iterator (or the
  /// iterator is at its end).
  const ParameterTable* TableOf(const ParameterCursor* cursor) const;

 private:
  const std::vector<ComponentRecord>* m_records;
  std::size_t m_position;
  ParameterCursor m_cursor1;
  ParameterCursor m_cursor2;
};

} // namespace pages
