#pragma once
// The text of a private ini file: "[section]" lines and "key=value" entries, looked up without
// regard to ASCII case. Every byte the file held is kept: lines are stored as read and only
// the lines a change touches are rewritten, so comments, blank lines, unknown lines and line
// ends survive. Lines that are neither a section nor an entry are ignored by lookups.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

/// An ini text in memory. Not thread-safe.
class IniFile {
 public:
  /// An empty text.
  IniFile() = default;

  /// Reads `text` (never fails: every line is kept, unknown ones as they are).
  explicit IniFile(std::string_view text);

  /// The whole text: the bytes read, with the changes made since.
  std::string Text() const;

  /// The value of `key` in the first section called `section`, with surrounding blanks and
  /// one pair of matching quotes removed; std::nullopt when there is none.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  /// The section names in file order, each once (first spelling).
  std::vector<std::string> Sections() const;

  /// The keys of the first section called `section` in file order, each once.
  std::vector<std::string> Keys(std::string_view section) const;

  /// Sets `key` in `section` to `value`: rewrites the entry's line (keeping its key spelling
  /// and line end), or adds it after the section's last entry, or adds the section at the
  /// end. False, changing nothing, for names or values that the line format cannot hold
  /// (line breaks; '=' or a leading '[' or ';' in a key; ']' in a section).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  /// Removes the entry `key` of `section`; false when there is none.
  bool RemoveKey(std::string_view section, std::string_view key);

  /// Removes the first section called `section` with its lines; false when there is none.
  bool RemoveSection(std::string_view section);

 private:
  enum class Kind { Other, Section, Entry };
  struct Line {
    std::string text;  ///< the bytes of the line with its line end
    Kind kind = Kind::Other;
    std::string name;   ///< section name or key, trimmed
    std::string value;  ///< entry value, trimmed
  };

  static Line Classify(std::string text, bool first);
  std::size_t FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindEntry(std::size_t header, std::string_view key) const;
  std::string LineEnd() const;

  std::vector<Line> m_lines;
};

}  // namespace registry
