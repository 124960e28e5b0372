/*
 * Holds the sectioned text as one string and addresses it by byte positions. A lookup runs from
 * FindSection, which walks the headers with NextHeader and BodyEnd, to FindKey within the span
 * found and on to ReadValue at the cursor. SetKey takes the same path before it edits the string,
 * so spans and cursors obtained before a change must not be used after it.
 */
#include "plugins/mixer/TemplateText.h"

#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace mixer {

namespace {

// Carriage return counts as a blank, so one that Load kept is still trimmed from the end of a
// value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool TemplateText::Load(const std::filesystem::path& path) {
  m_text.clear();
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadFileContent(path, bytes))) return false;
  // Text mode: CR LF becomes LF.
  m_text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    m_text += static_cast<char>(bytes[i]);
  }
  return true;
}

bool TemplateText::Save(const std::filesystem::path& path) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(m_text.size() + m_text.size() / 8);
  for (char c : m_text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return SUCCEEDED(storage::ReplaceFileContent(path, bytes));
}

// A header is a line whose first character after blanks is "[". The name runs to the last "]", so
// "[a]b]" is named "a]b"; without a "]" it is the rest of the line. `bodyBegin` is the position of
// the header's line break itself, which BodyEnd and FindKey step over.
std::optional<TemplateText::Header> TemplateText::NextHeader(std::size_t from) const {
  std::size_t at = from;
  while (at < m_text.size()) {
    while (at < m_text.size() && IsBlank(m_text[at])) ++at;
    if (at < m_text.size() && m_text[at] == '[') {
      const std::size_t lineEnd = std::min(m_text.find('\n', at), m_text.size());
      const std::string line = m_text.substr(at + 1, lineEnd - at - 1);
      const std::size_t close = m_chars->FindLast(line, ']');
      return Header{close == std::string::npos ? line : line.substr(0, close), lineEnd};
    }
    const std::size_t next = m_text.find('\n', at);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return std::nullopt;
}

// Returns the position of the next header's "[", or the text's size. For "[A]\nx=1\n[B]" the body
// of A runs from 3 to 8, and a NextHeader from 8 finds B at once.
std::size_t TemplateText::BodyEnd(std::size_t bodyBegin) const {
  std::size_t at = bodyBegin;
  while (at < m_text.size()) {
    if (m_text[at] == '\n') ++at;
    std::size_t first = at;
    while (first < m_text.size() && IsBlank(m_text[first])) ++first;
    if (first < m_text.size() && m_text[first] == '[') return first;
    const std::size_t next = m_text.find('\n', first);
    if (next == std::string::npos) break;
    at = next;
  }
  return m_text.size();
}

// Of several sections with the same name the first is found.
std::optional<TemplateText::Span> TemplateText::FindSection(const std::string& name) const {
  std::size_t at = 0;
  while (std::optional<Header> header = NextHeader(at)) {
    const Span body{header->bodyBegin, BodyEnd(header->bodyBegin)};
    if (m_chars->EqualNoCase(header->name, name)) return body;
    if (body.end <= at) break;
    at = body.end;
  }
  return std::nullopt;
}

// The key must be followed by "=", with only blanks between: looking for "in" passes over
// "input=1" because "p" follows. Lines that start with ";" are skipped, and the first match wins.
std::optional<std::size_t> TemplateText::FindKey(const Span& section, const std::string& key) const {
  std::size_t at = section.begin;
  while (at < section.end) {
    if (m_text[at] == '\n') ++at;
    while (at < section.end && IsBlank(m_text[at])) ++at;
    if (at < section.end && m_text[at] != ';' && at + key.size() <= section.end &&
        m_chars->EqualNoCase(std::string_view(m_text).substr(at, key.size()), key)) {
      std::size_t after = at + key.size();
      while (after < section.end && IsBlank(m_text[after])) ++after;
      if (after < section.end && m_text[after] == '=') {
        ++after;
        while (after < section.end && IsBlank(m_text[after])) ++after;
        return after;
      }
    }
    const std::size_t next = m_text.find('\n', at);
    if (next == std::string::npos || next >= section.end) break;
    at = next;
  }
  return std::nullopt;
}

std::string TemplateText::ReadValue(std::size_t cursor) const {
  std::size_t end = cursor;
  while (end < m_text.size() && m_text[end] != ';' && m_text[end] != '\n') end = m_chars->Next(m_text, end);
  // A step by character may pass the end of the text, so the position is limited before it is
  // used.
  end = std::min(end, m_text.size());
  while (end > cursor && IsBlank(m_text[end - 1])) --end;
  return m_text.substr(cursor, end - cursor);
}

long TemplateText::ReadInteger(std::size_t cursor) const { return std::strtol(ReadValue(cursor).c_str(), nullptr, 10); }

std::optional<std::string> TemplateText::Value(const std::string& section, const std::string& key) const {
  const std::optional<Span> span = FindSection(section);
  if (!span) return std::nullopt;
  const std::optional<std::size_t> cursor = FindKey(*span, key);
  if (!cursor) return std::nullopt;
  return ReadValue(*cursor);
}

// Tells a missing key (nothing) from a value without a leading number (0).
std::optional<long> TemplateText::Integer(const std::string& section, const std::string& key) const {
  const std::optional<std::string> value = Value(section, key);
  if (!value) return std::nullopt;
  return std::strtol(value->c_str(), nullptr, 10);
}

void TemplateText::SetKey(const std::string& section, const std::string& key, const std::string& value) {
  std::optional<Span> span = FindSection(section);
  if (!span) {
    m_text += "\n";
    AppendHeader(section);
    // Starts the span at the new header's line break, just as FindSection would report it.
    span = Span{m_text.size() - 1, m_text.size()};
  }
  if (const std::optional<std::size_t> cursor = FindKey(*span, key)) {
    // ReadValue leaves out trailing blanks and the comment, so replacing its length keeps both.
    m_text.replace(*cursor, ReadValue(*cursor).size(), value);
    return;
  }
  const std::string line = key + "=" + value + "\n";
  // Into the body's first empty line, else at the body's end.
  for (std::size_t at = span->begin; at + 1 < span->end; ++at)
    if (m_text[at] == '\n' && m_text[at + 1] == '\n') {
      // Inserting after the first of two line breaks keeps the empty line behind the new key:
      // "x=1\n\n[B]" becomes "x=1\ny=2\n\n[B]".
      m_text.insert(at + 1, line);
      return;
    }
  std::size_t end = span->end;
  // A last line without a line break would otherwise run into the new key.
  if (end == 0 || m_text[end - 1] != '\n') {
    m_text.insert(end, "\n");
    ++end;
  }
  m_text.insert(end, line);
}

}  // namespace mixer
