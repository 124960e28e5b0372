#include "content/windows/skin/SkinValues.h"

#include <climits>
#include <cstddef>

namespace windows {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one number the way "%d" does from `at`: blanks, sign, at least one digit. False (and
// `at` unchanged) when there is no number.
bool ReadNumber(std::string_view text, std::size_t& at, long long& value) {
  std::size_t i = at;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !IsDigit(text[i])) return false;
  long long magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Past the 32-bit range the exact value no longer matters: clamp and keep reading.
    if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (text[i] - '0');
  }
  value = negative ? -magnitude : magnitude;
  at = i;
  return true;
}

// Reads up to `count` comma-separated numbers into `values`; returns how many were read.
int ReadNumberList(std::string_view text, long long* values, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count; ++n) {
    if (n > 0) {
      if (at >= text.size() || text[at] != ',') return n;
      ++at;
    }
    if (!ReadNumber(text, at, values[n])) return n;
  }
  return count;
}

DWORD Byte(long long value) { return static_cast<DWORD>(value) & 0xFFu; }

} // namespace

int ParseSkinInteger(std::string_view text) {
  std::size_t at = 0;
  long long value = 0;
  if (!ReadNumber(text, at, value)) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

COLORREF ParseSkinRgb(std::string_view text) {
  long long v[3] = {0, 0, 0};
  ReadNumberList(text, v, 3);
  return Byte(v[0]) | (Byte(v[1]) << 8) | (Byte(v[2]) << 16);
}

DWORD ParseSkinArgb(std::string_view text) {
  long long v[4] = {255, 0, 0, 0};
  ReadNumberList(text, v, 4);
  return (Byte(v[0]) << 24) | (Byte(v[1]) << 16) | (Byte(v[2]) << 8) | Byte(v[3]);
}

std::string SkinFolderOf(std::string_view skinPath) {
  std::size_t cut = skinPath.rfind('\\');
  if (cut == std::string_view::npos) cut = skinPath.rfind('/');
  if (cut == std::string_view::npos) return {};
  return std::string(skinPath.substr(0, cut));
}

std::string SkinFilePath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '\\';
  path += name;
  return path;
}

std::string NativeSkinPath(std::string_view skinPath) {
  std::string path(skinPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

} // namespace windows
