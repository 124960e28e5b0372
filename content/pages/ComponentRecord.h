#pragma once
// A component the manager hands to the host with a page plug-in load: its class, its title and
// its parameter tables; and the cursor over a list of them that goes with the load.

#include "platform/com/Guid.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pages {

/// Parameters by name, in the order they were added; a name is kept once.
using ParameterTable = std::vector<std::pair<std::string, std::string>>;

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

/// A position in a list of component records, handed to the host while a load lasts.
class CPagePluginIterator {
 public:
  explicit CPagePluginIterator(const std::vector<ComponentRecord>& records, std::size_t position = 0)
      : m_records(&records), m_position(position) {}

  /// The record at the position; null past the end.
  const ComponentRecord* Current() const {
    return m_position < m_records->size() ? &(*m_records)[m_position] : nullptr;
  }
  void Next() { ++m_position; }

 private:
  const std::vector<ComponentRecord>* m_records;
  std::size_t m_position;
};

} // namespace pages
