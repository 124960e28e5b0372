/*
 * Cuts texts to the term capacity, formats them and reads integers from them, with no state kept
 * between calls.
 */
#include "chordrules/internal/TermText.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace chordrules {

Term Bounded(std::string text)
{
  if (text.size() > kTermCapacity) {
    text.resize(kTermCapacity);
  }
  return text;
}

Term Fmt(const char* format, ...)
{
  char buffer[kTermCapacity + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return Term(buffer);
}

int ReadInt(const Term& text)
{
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // Holding the value at INT_MAX + 1 after each digit keeps long digit runs from overflowing,
    // yet leaves room for "-2147483648" to be read exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) {
      value = static_cast<long long>(INT_MAX) + 1;
    }
    ++i;
  }
  if (negative) {
    value = -value;
  }
  if (value > INT_MAX) {
    return INT_MAX;
  }
  return static_cast<int>(value);
}

}  // namespace chordrules
