#include "content/pages/ComponentRecord.h"

#include <algorithm>

namespace pages {

void AddParameter(ParameterTable& table, const std::string& name, const std::string& value) {
  if (!FindParameter(table, name)) table.emplace_back(name, value);
}

std::optional<std::string> FindParameter(const ParameterTable& table, const std::string& name) {
  const auto found = std::ranges::find(table, name, &ParameterTable::value_type::first);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

} // namespace pages
