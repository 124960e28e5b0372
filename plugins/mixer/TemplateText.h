#pragma once
// TemplateText: the text of an audio input template or of the template list, in sections
// ("[name]") of key lines ("key=value"), read and written whole. Lines end in "\n" in memory
// and in CR LF on disk; a file written with plain LF reads the same. Names and keys compare
// without regard to letter case; ";" starts a comment. The text is in a code page (the legacy
// one unless told): it is searched by characters, so a double-byte character's trail byte is
// never taken for "[", "]" or a letter.
#include "plugins/mixer/CodePageChars.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace mixer {

class TemplateText {
 public:
  /// A section's body: from the end of its header line to the next header or the end.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  explicit TemplateText(const CodePageChars& chars = CodePageChars::Legacy()) : m_chars(&chars) {}
  explicit TemplateText(std::string text, const CodePageChars& chars = CodePageChars::Legacy())
      : m_text(std::move(text)), m_chars(&chars) {}

  /// Reads a whole file; false (and an empty text) when it does not open.
  bool Load(const std::filesystem::path& path);
  /// Writes the whole text through a temporary file renamed over `path`.
  bool Save(const std::filesystem::path& path) const;

  std::optional<Span> FindSection(const std::string& name) const;
  /// The position just past "key=" and the blanks after it.
  std::optional<std::size_t> FindKey(const Span& section, const std::string& key) const;
  /// The value at `cursor`: up to ";" or the end of the line, trailing blanks excluded.
  std::string ReadValue(std::size_t cursor) const;
  /// The value's leading decimal number; 0 when it has none.
  long ReadInteger(std::size_t cursor) const;
  /// The value of `key` in `section`, or nothing when either is missing.
  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  std::optional<long> Integer(const std::string& section, const std::string& key) const;

  /// The section names after the header of `after` (all when null), in file order.
  template <class F>
  void ForEachSectionAfter(const std::string& after, F&& visit) const;

  void AppendRaw(const std::string& text) { m_text += text; }
  void AppendHeader(const std::string& name) { m_text += "[" + name + "]\n"; }
  void AppendKey(const std::string& key, const std::string& value) { m_text += key + "=" + value + "\n"; }
  void AppendKey(const std::string& key, long value) { AppendKey(key, std::to_string(value)); }
  void AppendEmptyLine() { m_text += "\n"; }
  /// Replaces the key's value in place (a comment after it stays); a missing key goes into
  /// the section's first empty line or at its end, a missing section at the end of the text.
  void SetKey(const std::string& section, const std::string& key, const std::string& value);
  void SetKey(const std::string& section, const std::string& key, long value) {
    SetKey(section, key, std::to_string(value));
  }

  const std::string& Text() const { return m_text; }

  /// The next header from `from`: its name and the position just past its line. Nothing at
  /// the end of the text.
  struct Header {
    std::string name;
    std::size_t bodyBegin = 0;
  };
  std::optional<Header> NextHeader(std::size_t from) const;

 private:
  std::size_t BodyEnd(std::size_t bodyBegin) const;

  std::string m_text;
  const CodePageChars* m_chars;
};

template <class F>
void TemplateText::ForEachSectionAfter(const std::string& after, F&& visit) const {
  const std::optional<Span> start = FindSection(after);
  if (!start) return;
  std::size_t at = start->end;
  while (std::optional<Header> header = NextHeader(at)) {
    const Span body{header->bodyBegin, BodyEnd(header->bodyBegin)};
    if (!visit(header->name, body)) return;
    at = body.end;
  }
}

}  // namespace mixer
