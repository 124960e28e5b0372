#include "content/pages/ComponentRecord.h"

namespace pages {

void AddParameter(ParameterTable& table, const std::string& name, const std::string& value) {
  table.emplace(name, value);
}

std::optional<std::string> FindParameter(const ParameterTable& table, const std::string& name) {
  const auto found = table.find(name);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

CPagePluginIterator::CPagePluginIterator(const std::vector<ComponentRecord>& records, std::size_t position)
    : m_records(&records), m_position(position) {
  ResetCursors();
}

bool CPagePluginIterator::MoveNext() {
  if (m_position < m_records->size()) ++m_position;
  return IsDone();
}

void CPagePluginIterator::ResetCursors() {
  if (const ComponentRecord* record = Current()) {
    m_cursor1.at = record->parameters.begin();
    m_cursor2.at = record->secondParameters.begin();
  }
}

const ParameterTable* CPagePluginIterator::TableOf(const ParameterCursor* cursor) const {
  const ComponentRecord* record = Current();
  if (!record) return nullptr;
  if (cursor == &m_cursor1) return &record->parameters;
  if (cursor == &m_cursor2) return &record->secondParameters;
  return nullptr;
}

} // namespace pages
