#include "platform/registry/RegText.h"

#include "platform/registry/Names.h"
#include "platform/registry/WinReg.h"

#include <cstdio>
#include <optional>

namespace registry {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRegTextBom = "\xEF\xBB\xBF";
constexpr std::size_t kHexLineColumns = 76;

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string_view RegTextTrim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  return std::nullopt;
}

// A number of 1 to 8 hex digits, the whole of `s`.
std::optional<DWORD> HexNumber(std::string_view s) {
  if (s.empty() || s.size() > 8) {
    return std::nullopt;
  }
  DWORD n = 0;
  for (char c : s) {
    auto d = HexDigit(c);
    if (!d) {
      return std::nullopt;
    }
    n = (n << 4) | *d;
  }
  return n;
}

class Parser {
 public:
  Parser(std::string_view text, std::string_view rootName) : m_text(text), m_rootName(rootName) {}

  bool Run(KeyNode* root, RegTextError* error) {
    if (m_text.substr(0, kRegTextBom.size()) == kRegTextBom) {
      m_text.remove_prefix(kRegTextBom.size());
    }
    std::string_view line;
    if (!NextLine(&line) || TrimRight(line) != kHeader) {
      m_line = 1;
      return Finish(Fail("expected the header \"" + std::string(kHeader) + "\""), root, error);
    }
    bool ok = true;
    while (ok && NextLine(&line)) {
      std::string_view trimmed = TrimLeft(line);
      if (RegTextTrim(trimmed).empty() || trimmed.front() == ';') {
        continue;
      }
      ok = trimmed.front() == '[' ? ParseSection(TrimRight(trimmed)) : ParseValue(trimmed);
    }
    return Finish(ok, root, error);
  }

 private:
  bool Finish(bool ok, KeyNode* root, RegTextError* error) {
    if (!ok) {
      *error = m_error;
      return false;
    }
    *root = std::move(m_root);
    return true;
  }

  // The next line without its line end; false at the end of the text.
  bool NextLine(std::string_view* line) {
    if (m_pos >= m_text.size()) {
      return false;
    }
    std::size_t end = m_text.find('\n', m_pos);
    std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    *line = m_text.substr(m_pos, stop - m_pos);
    if (!line->empty() && line->back() == '\r') {
      line->remove_suffix(1);
    }
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    ++m_line;
    return true;
  }

  bool Fail(std::string message) {
    m_error.line = m_line;
    m_error.message = std::move(message);
    return false;
  }

  bool ParseSection(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') {
      return Fail("unterminated section name (expected ']')");
    }
    std::string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path.front() == '-') {
      return Fail("deletion entries are not allowed in a store file");
    }
    std::size_t cut = path.find('\\');
    if (!NamesEqual(path.substr(0, cut), m_rootName)) {
      return Fail("section is not under " + std::string(m_rootName));
    }
    std::vector<std::string> parts;
    if (cut != std::string_view::npos && !SplitKeyPath(path.substr(cut + 1), &parts)) {
      return Fail("invalid key path in section name");
    }
    m_current = &m_root;
    for (const std::string& part : parts) {
      m_current = &m_current->AddSubkey(part);
    }
    return true;
  }

  // A quoted string at the start of `*rest` (which begins with '"'); `*rest` moves past it.
  bool ParseQuoted(std::string_view* rest, std::string* out) {
    std::size_t i = 1;
    while (i < rest->size()) {
      char c = (*rest)[i];
      if (c == '"') {
        rest->remove_prefix(i + 1);
        return true;
      }
      if (c == '\\') {
        if (++i == rest->size()) {
          break;
        }
        c = (*rest)[i];
      }
      out->push_back(c);
      ++i;
    }
    return Fail("unterminated string (expected '\"')");
  }

  bool ParseValue(std::string_view line) {
    if (m_current == nullptr) {
      return Fail("value line before the first section");
    }
    std::string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (line.front() == '"') {
      if (!ParseQuoted(&line, &name)) {
        return false;
      }
    } else {
      return Fail("expected a quoted value name or @");
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') {
      return Fail("expected '=' after the value name");
    }
    line = TrimLeft(line.substr(1));
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
    if (!ParseData(line, &type, &data)) {
      return false;
    }
    m_current->SetValue(name, type, std::move(data));
    return true;
  }

  bool ParseData(std::string_view line, DWORD* type, std::vector<BYTE>* data) {
    if (!line.empty() && line.front() == '"') {
      std::string text;
      if (!ParseQuoted(&line, &text)) {
        return false;
      }
      if (!RegTextTrim(line).empty()) {
        return Fail("unexpected text after the string");
      }
      data->assign(text.begin(), text.end());
      data->push_back(0);
      *type = REG_SZ;
      return true;
    }
    if (line.substr(0, 6) == "dword:") {
      auto n = HexNumber(RegTextTrim(line.substr(6)));
      if (!n) {
        return Fail("bad dword (expected 1 to 8 hex digits)");
      }
      *type = REG_DWORD;
      for (int shift = 0; shift < 32; shift += 8) {
        data->push_back(static_cast<BYTE>(*n >> shift));
      }
      return true;
    }
    if (line.substr(0, 4) == "hex:") {
      *type = REG_BINARY;
      return ParseHex(line.substr(4), data);
    }
    if (line.substr(0, 4) == "hex(") {
      std::size_t close = line.find("):");
      auto n = close == std::string_view::npos ? std::nullopt : HexNumber(line.substr(4, close - 4));
      if (!n) {
        return Fail("bad value type in hex(...) (expected 1 to 8 hex digits)");
      }
      *type = *n;
      return ParseHex(line.substr(close + 2), data);
    }
    if (!line.empty() && line.front() == '-') {
      return Fail("deletion entries are not allowed in a store file");
    }
    return Fail("unknown value data (expected \"text\", dword:, hex: or hex(N):)");
  }

  // Comma-separated bytes; a line ending in a backslash continues on the next line.
  bool ParseHex(std::string_view segment, std::vector<BYTE>* data) {
    for (;;) {
      segment = TrimRight(segment);
      bool continued = !segment.empty() && segment.back() == '\\';
      if (continued) {
        segment.remove_suffix(1);
      }
      if (!ParseHexSegment(segment, continued, data)) {
        return false;
      }
      if (!continued) {
        return true;
      }
      if (!NextLine(&segment)) {
        return Fail("hex data continues past the end of the file");
      }
    }
  }

  bool ParseHexSegment(std::string_view segment, bool continued, std::vector<BYTE>* data) {
    segment = RegTextTrim(segment);
    while (!segment.empty()) {
      std::size_t comma = segment.find(',');
      std::string_view token = RegTextTrim(segment.substr(0, comma));
      segment = comma == std::string_view::npos ? std::string_view() : segment.substr(comma + 1);
      bool trailing = comma != std::string_view::npos && RegTextTrim(segment).empty();
      if (token.empty() || token.size() > 2) {
        return Fail("bad hex byte '" + std::string(token) + "'");
      }
      auto n = HexNumber(token);
      if (!n) {
        return Fail("bad hex byte '" + std::string(token) + "'");
      }
      data->push_back(static_cast<BYTE>(*n));
      if (trailing && !continued) {
        return Fail("hex data ends with a comma");
      }
    }
    return true;
  }

  std::string_view m_text;
  std::string_view m_rootName;
  std::size_t m_pos = 0;
  std::size_t m_line = 0;
  KeyNode m_root;
  KeyNode* m_current = nullptr;
  RegTextError m_error;
};

void AppendQuoted(std::string_view text, std::string* out) {
  out->push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out->push_back('\\');
    }
    out->push_back(c);
  }
  out->push_back('"');
}

// One line of text followed by its terminating zero: written as "text".
bool IsPlainString(const std::vector<BYTE>& data) {
  if (data.empty() || data.back() != 0) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') {
      return false;
    }
  }
  return true;
}

void AppendHex(const Value& value, std::size_t lineStart, std::string* out) {
  char buffer[16];
  if (value.type == REG_BINARY) {
    *out += "hex:";
  } else {
    std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
    *out += buffer;
  }
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", value.data[i]);
    *out += buffer;
    if (i + 1 < value.data.size()) {
      out->push_back(',');
      if (out->size() - lineStart > kHexLineColumns) {
        *out += "\\\n  ";
        lineStart = out->size() - 2;
      }
    }
  }
}

void AppendValue(const Value& value, std::string* out) {
  std::size_t lineStart = out->size();
  if (value.name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(value.name, out);
  }
  out->push_back('=');
  if (value.type == REG_SZ && IsPlainString(value.data)) {
    AppendQuoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                  value.data.size() - 1),
                 out);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD n = 0;
    for (int i = 3; i >= 0; --i) {
      n = (n << 8) | value.data[static_cast<std::size_t>(i)];
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(n));
    *out += buffer;
  } else {
    AppendHex(value, lineStart, out);
  }
  out->push_back('\n');
}

void AppendKey(const KeyNode& key, const std::string& path, bool isRoot, std::string* out) {
  if (!isRoot || !key.Values().empty()) {
    *out += '[' + path + "]\n";
    for (const Value& value : key.Values()) {
      AppendValue(value, out);
    }
    out->push_back('\n');
  }
  for (const auto& subkey : key.Subkeys()) {
    AppendKey(*subkey, path + '\\' + subkey->Name(), false, out);
  }
}

}  // namespace

bool ParseRegText(std::string_view text, std::string_view rootName, KeyNode* root,
                  RegTextError* error) {
  return Parser(text, rootName).Run(root, error);
}

std::string WriteRegText(const KeyNode& root, std::string_view rootName) {
  std::string out(kHeader);
  out += "\n\n";
  AppendKey(root, std::string(rootName), true, &out);
  return out;
}

}  // namespace registry
