#include "content/schema/CSchemaInteger.h"

#include "content/schema/CNodeException.h"

#include <cctype>
#include <cstdio>

namespace schema {
namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

} // namespace

std::int64_t CSchemaInteger::ParseDecimal(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  // Unsigned arithmetic wraps instead of overflowing, as the C library's reading does.
  std::uint64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    ++at;
  }
  return static_cast<std::int64_t>(negative ? 0 - value : value);
}

CSchemaInteger::CSchemaInteger(const char* text) : m_value(ParseDecimal(Text(text))) {}

CSchemaInteger::CSchemaInteger(const std::string& text) : m_value(ParseDecimal(text)) {}

std::string CSchemaInteger::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(m_value));
  return buffer;
}

CPriorityValue::CPriorityValue(std::int64_t value) : CSchemaInteger(value) { Check(); }
CPriorityValue::CPriorityValue(const char* text) : CSchemaInteger(text) { Check(); }
CPriorityValue::CPriorityValue(const std::string& text) : CSchemaInteger(text) { Check(); }

void CPriorityValue::Check() const {
  if (m_value > 100) {
    throw CNodeException(0, "Validation error");
  }
}

CHeadingLevelValue::CHeadingLevelValue(std::int64_t value) : CSchemaInteger(value) { Check(); }
CHeadingLevelValue::CHeadingLevelValue(const char* text) : CSchemaInteger(text) { Check(); }
CHeadingLevelValue::CHeadingLevelValue(const std::string& text) : CSchemaInteger(text) { Check(); }

void CHeadingLevelValue::Check() const {
  if (m_value < 1 || m_value > 5) {
    throw CNodeException(0, "Validation error");
  }
}

CSchemaLong::CSchemaLong(const char* text)
    : m_value(static_cast<std::int32_t>(CSchemaInteger::ParseDecimal(Text(text)))) {}

CSchemaLong::CSchemaLong(const std::string& text)
    : m_value(static_cast<std::int32_t>(CSchemaInteger::ParseDecimal(text))) {}

std::string CSchemaLong::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(m_value));
  return buffer;
}

} // namespace schema
