/*
 * Converts between system exclusive text and bytes, and compares a value with a template.
 * ParseTemplateData and HexText go in opposite directions, while TemplateMatches works on text
 * alone, after both sides lose their blanks and turn to upper case.
 */
#include "devicedb/SysexTemplates.h"

#include <algorithm>
#include <cctype>

namespace devicedb {

namespace {

std::string UpperWithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

} // namespace

// "F0 4 1" gives the bytes F0, 04 and 01. A skipped character such as "@" leaves a waiting nibble
// in place, so "4@1" gives 41.
std::string ParseTemplateData(std::string_view text) {
  std::string bytes;
  int pending = -1;  // a high nibble waiting for its low one
  for (char raw : text) {
    const char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
    int nibble = -1;
    if (c >= '0' && c <= '9') nibble = c - '0';
    if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
    if (nibble >= 0) {
      if (pending < 0) {
        pending = nibble;
      } else {
        bytes.push_back(static_cast<char>(pending * 16 + nibble));
        pending = -1;
      }
    } else if (c == ' ' && pending >= 0) {
      bytes.push_back(static_cast<char>(pending));
      pending = -1;
    }
  }
  if (pending >= 0) bytes.push_back(static_cast<char>(pending));
  return bytes;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

std::string HexText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Template "F0 43 @10 F7" against "F04330F7": the four characters before "@" agree, "@1" is
// dropped against "3", and the remaining "0F7" equals "0F7", so they match. A value that ends
// where "@" needs a character fails.
bool TemplateMatches(std::string_view templateText, std::string_view valueText) {
  const std::string t = UpperWithoutBlanks(templateText);
  const std::string v = UpperWithoutBlanks(valueText);
  std::string_view rest = t;
  std::string_view value = v;
  for (std::size_t p; !rest.empty() && (p = rest.find('@')) != std::string_view::npos;) {
    if (value.size() <= p || value.substr(0, p) != rest.substr(0, p)) return false;
    // min() covers an "@" that ends the template with no digit after it.
    rest.remove_prefix(std::min(rest.size(), p + 2));
    value.remove_prefix(p + 1);
  }
  return rest == value;
}

} // namespace devicedb
