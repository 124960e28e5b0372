#include "platform/registry/IniFile.h"

#include "platform/registry/Names.h"

namespace registry {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                        s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::Line IniFile::Classify(std::string text, bool first) {
  Line line;
  std::string_view view = text;
  if (first && view.substr(0, kBom.size()) == kBom) {
    view.remove_prefix(kBom.size());
  }
  view = Trim(view);
  if (!view.empty() && view.front() == '[') {
    std::size_t close = view.find(']');
    if (close != std::string_view::npos) {
      line.kind = Kind::Section;
      line.name = std::string(Trim(view.substr(1, close - 1)));
    }
  } else if (!view.empty() && view.front() != ';') {
    std::size_t equals = view.find('=');
    if (equals != std::string_view::npos) {
      line.kind = Kind::Entry;
      line.name = std::string(Trim(view.substr(0, equals)));
      line.value = std::string(Trim(view.substr(equals + 1)));
    }
  }
  line.text = std::move(text);
  return line;
}

IniFile::IniFile(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    m_lines.push_back(Classify(std::string(text.substr(0, length)), m_lines.empty()));
    text.remove_prefix(length);
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (const Line& line : m_lines) {
    text += line.text;
  }
  return text;
}

std::size_t IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Kind::Section && NamesEqual(m_lines[i].name, section)) {
      return i;
    }
  }
  return m_lines.size();
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < m_lines.size() && m_lines[i].kind != Kind::Section) {
    ++i;
  }
  return i;
}

std::size_t IniFile::FindEntry(std::size_t header, std::string_view key) const {
  std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Kind::Entry && NamesEqual(m_lines[i].name, key)) {
      return i;
    }
  }
  return m_lines.size();
}

std::string IniFile::LineEnd() const {
  for (const Line& line : m_lines) {
    if (!line.text.empty() && line.text.back() == '\n') {
      return line.text.size() >= 2 && line.text[line.text.size() - 2] == '\r' ? "\r\n" : "\n";
    }
  }
  return "\n";
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  std::size_t header = FindSection(section);
  std::size_t entry = header == m_lines.size() ? header : FindEntry(header, key);
  if (entry == m_lines.size()) {
    return std::nullopt;
  }
  std::string value = m_lines[entry].value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : m_lines) {
    if (line.kind == Kind::Section && FindSection(line.name) == static_cast<std::size_t>(
                                          &line - m_lines.data())) {
      names.push_back(line.name);
    }
  }
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  std::size_t header = FindSection(section);
  if (header == m_lines.size()) {
    return keys;
  }
  std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Kind::Entry && FindEntry(header, m_lines[i].name) == i) {
      keys.push_back(m_lines[i].name);
    }
  }
  return keys;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view trimmedKey = Trim(key);
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || trimmedKey.empty() ||
      key.find('=') != std::string_view::npos || trimmedKey.front() == '[' ||
      trimmedKey.front() == ';') {
    return false;
  }
  std::string end = LineEnd();
  std::size_t header = FindSection(section);
  if (header == m_lines.size()) {
    if (!m_lines.empty() && m_lines.back().text.back() != '\n') {
      m_lines.back().text += end;
    }
    m_lines.push_back(Classify("[" + std::string(section) + "]" + end, m_lines.empty()));
    m_lines.push_back(Classify(std::string(trimmedKey) + "=" + std::string(value) + end, false));
    return true;
  }
  std::size_t entry = FindEntry(header, key);
  if (entry != m_lines.size()) {
    Line& line = m_lines[entry];
    std::string lineEnd = line.text.back() == '\n' ? end : std::string();
    std::string bom = entry == 0 && line.text.starts_with(kBom) ? std::string(kBom) : "";
    line = Classify(bom + line.name + "=" + std::string(value) + lineEnd, entry == 0);
    return true;
  }
  // After the last entry of the section, so that trailing blank lines and comments stay
  // between this section and the next.
  std::size_t at = header + 1;
  for (std::size_t i = header + 1; i < SectionEnd(header); ++i) {
    if (m_lines[i].kind == Kind::Entry) {
      at = i + 1;
    }
  }
  if (m_lines[at - 1].text.back() != '\n') {
    m_lines[at - 1].text += end;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                 Classify(std::string(trimmedKey) + "=" + std::string(value) + end, false));
  return true;
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  std::size_t header = FindSection(section);
  std::size_t entry = header == m_lines.size() ? header : FindEntry(header, key);
  if (entry == m_lines.size()) {
    return false;
  }
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry));
  return true;
}

bool IniFile::RemoveSection(std::string_view section) {
  std::size_t header = FindSection(section);
  if (header == m_lines.size()) {
    return false;
  }
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
  return true;
}

}  // namespace registry
