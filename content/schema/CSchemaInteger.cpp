/*
 * Reads integers leniently from text, holds them and writes them back as decimals. Both families
 * share ParseDecimal, which saturates at the 64-bit bounds instead of wrapping; the 32-bit type
 * then clamps that result to its own range. The restricted types store the value first and check
 * it in the constructor body, so an object outside its range never comes into being.
 */
#include "content/schema/CSchemaInteger.h"

#include "content/schema/CNodeException.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace schema {
namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Out-of-range values stop at the nearest bound: 3000000000 becomes 2147483647.
std::int32_t ClampTo32Bits(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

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
  // A number beyond 64 bits stays at the nearest bound, as the C library's reading does, so
  // that a range facet sees it as out of range instead of as what it wraps to.
  constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  // The negative side reaches one further, since the smallest 64-bit value has the magnitude 2^63.
  const std::uint64_t bound = negative ? kLimit + 1 : kLimit;
  std::uint64_t value = 0;
  // Reading stops at the first other character: "12abc" gives 12, and a lone "-" gives 0.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    const auto digit = static_cast<std::uint64_t>(text[at] - '0');
    // The test is arranged so that it cannot overflow itself. With a bound of 127, a value of 12
    // and the digit 8, (127 - 8) / 10 is 11, so the value becomes 127; with the digit 7 the limit
    // is 12 and 127 is computed normally. Once at the bound, further digits leave it there.
    value = value > (bound - digit) / 10 ? bound : value * 10 + digit;
    ++at;
  }
  // Negating in unsigned arithmetic also works for 2^63, which has no positive signed counterpart.
  return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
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
  // Negative values pass, and so does text without digits, which reads as 0.
  if (m_value > 100) {
    throw CNodeException(0, "Validation error");
  }
}

CHeadingLevelValue::CHeadingLevelValue(std::int64_t value) : CSchemaInteger(value) { Check(); }
CHeadingLevelValue::CHeadingLevelValue(const char* text) : CSchemaInteger(text) { Check(); }
CHeadingLevelValue::CHeadingLevelValue(const std::string& text) : CSchemaInteger(text) { Check(); }

void CHeadingLevelValue::Check() const {
  // Text without digits reads as 0 and is therefore rejected here.
  if (m_value < 1 || m_value > 5) {
    throw CNodeException(0, "Validation error");
  }
}

CSchemaLong::CSchemaLong(const char* text) : m_value(ClampTo32Bits(CSchemaInteger::ParseDecimal(Text(text)))) {}

CSchemaLong::CSchemaLong(const std::string& text) : m_value(ClampTo32Bits(CSchemaInteger::ParseDecimal(text))) {}

std::string CSchemaLong::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(m_value));
  return buffer;
}

} // namespace schema
