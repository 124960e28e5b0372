#pragma once
// One ini file of a device folder, read and parsed once for one request and dropped after it
// (nothing is kept between requests). Section and key names compare without regard to case;
// a string value is cut at 4095 bytes, as a 4096-byte read buffer would cut it.

#include "platform/registry/IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicedb {

/// The path of `name` in `folder`, found without regard to the case of the name; nothing
/// when the folder holds no such regular file. [any thread]
std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view name);

class IniSource {
 public:
  /// An empty file (every read gives its default).
  IniSource() = default;

  /// Reads the file at `path`; a file that is missing or cannot be read is empty.
  static IniSource Load(const std::string& path);

  /// The text of a file (as if it existed with these bytes).
  static IniSource FromText(std::string_view text);

  /// True when the file existed.
  bool Exists() const { return m_exists; }

  /// The value of `key` in `section`, "" when missing, cut at 4095 bytes.
  std::string String(std::string_view section, std::string_view key) const;

  /// The value as a number: `defaultValue` when missing, 0 when it holds no digits (decimal,
  /// or hexadecimal after "0x", optionally signed).
  int Int(std::string_view section, std::string_view key, int defaultValue) const;

  /// True when the key is present (whatever its value).
  bool Has(std::string_view section, std::string_view key) const;

  /// The numbers n of `section` whose key is written "%d" and lies in first..last, ascending:
  /// the keys a walk from first to last would find, without visiting the numbers between.
  std::vector<int> NumberedKeys(std::string_view section, int first, int last) const;

 private:
  registry::IniFile m_file;
  bool m_exists = false;
};

/// Compares two names without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace devicedb
