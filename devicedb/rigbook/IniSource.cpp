/*
 * Reads values from an ini text that is parsed once, and finds files whatever the case of their
 * names. Load reads the whole file in binary and passes it to FromText, which marks the source as
 * existing; the getters then query the parsed m_file. A missing file or key shows as an empty
 * result or a default, not as an error.
 */
#include "devicedb/rigbook/IniSource.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace devicedb {

namespace {

constexpr std::size_t kMaxValueBytes = 4095;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The size test has to come first, because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view name) {
  const std::string exact = folder + "/" + std::string(name);
  // The exact spelling wins when several exist, and it saves the directory walk. Otherwise the
  // first match that readdir delivers is taken, in the file system's own order.
  if (IsRegularFile(exact)) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    if (!EqualNoCase(entry->d_name, name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    if (IsRegularFile(path)) {
      found = path;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

IniSource IniSource::Load(const std::string& path) {
  IniSource source;
  std::ifstream in(path, std::ios::binary);
  if (!in) return source;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromText(bytes);
}

IniSource IniSource::FromText(std::string_view text) {
  IniSource source;
  source.m_file = registry::IniFile(text);
  source.m_exists = true;
  return source;
}

std::string IniSource::String(std::string_view section, std::string_view key) const {
  std::optional<std::string> value = m_file.Get(section, key);
  if (!value) return {};
  if (value->size() > kMaxValueBytes) value->resize(kMaxValueBytes);
  return *value;
}

bool IniSource::Has(std::string_view section, std::string_view key) const {
  return m_file.Get(section, key).has_value();
}

int IniSource::Int(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = m_file.Get(section, key);
  if (!value) return defaultValue;
  std::string_view text = *value;
  // Example: "-0x1F" loses its sign, switches to base 16 and gives 1 * 16 + 15 = 31, so -31.
  // Reading stops at the first character that is no digit of the base: "12abc" gives 12, and "abc"
  // gives 0 rather than defaultValue.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Unsigned arithmetic lets a long number wrap modulo 2^32, where signed overflow would be
  // undefined: "4294967297" gives 1.
  std::uint32_t n = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    if (digit >= base) break;
    n = n * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return static_cast<int>(negative ? 0u - n : n);
}

std::vector<int> IniSource::NumberedKeys(std::string_view section, int first, int last) const {
  std::vector<int> numbers;
  if (last < first) return numbers;
  for (const std::string& key : m_file.Keys(section)) {
    int n = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    // Leaves out keys with text after the number, such as "12a", and numbers too large for int.
    if (error != std::errc() || end != key.data() + key.size()) continue;
    // Only the spelling "%d" of a number is what a lookup of that number reads.
    if (std::to_string(n) != key) continue;
    if (n >= first && n <= last) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring repeats, so the sort must come first.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

} // namespace devicedb
