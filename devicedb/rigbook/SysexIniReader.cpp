/*
 * Names a message by letting its leading bytes choose a section and then following section names
 * through the file. Name finds the maker's section through "ID", looks up one masked byte there,
 * and from then on takes as many bytes per section as its "Bytes" key says. A value without a
 * leading '*' is the next section; an empty value or one with '*' ends the walk.
 */
#include "devicedb/rigbook/SysexIniReader.h"

#include "devicedb/ItemValues.h"

#include <algorithm>
#include <vector>

namespace devicedb {

// Example: the bytes 43 05 are looked up as "4305" and, if that gives nothing, as "435".
std::string SysexIniReader::ReadHexKey(const std::string& section, std::string_view bytes) const {
  std::string wide;
  std::string narrow;
  for (unsigned char b : bytes) {
    wide += FormatText("%02X", b);
    narrow += FormatText("%X", b);
  }
  std::string value = m_source.String(section, wide);
  if (value.empty() && narrow != wide) value = m_source.String(section, narrow);
  return value;
}

std::string SysexIniReader::Name(std::string_view m) const {
  const std::size_t size = m.size();
  if (size == 0) return {};
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m[i]); };
  std::size_t pos;
  unsigned key;
  if (byte(0) != 0) {
    key = byte(0);
    pos = 1;
  } else {
    if (size < 3) return {};
    key = byte(1) * 129u;  // a three-byte maker id keys the file by its second byte x 129
    pos = 3;
  }
  std::string s1 = m_source.String("ID", FormatText("%02X", key));
  if (s1.empty()) s1 = m_source.String("ID", FormatText("%X", key));
  if (s1.empty() || pos >= size) return {};
  const unsigned mask = static_cast<unsigned>(m_source.Int(s1, "Mask", 255));
  const char first = static_cast<char>(byte(pos++) & mask);
  std::string section = ReadHexKey(s1, std::string_view(&first, 1));

  std::vector<std::string> visited;
  for (;;) {
    if (section.empty()) return {};
    const bool seen = std::any_of(visited.begin(), visited.end(),
                                  [&](const std::string& v) { return EqualNoCase(v, section); });
    if (seen) return {};
    visited.push_back(section);
    const int n = m_source.Int(section, "Bytes", 0);
    // At least one byte is required, because keyBytes.back() below needs a non-empty string.
    if (n <= 0 || n > 255) return {};
    std::string keyBytes;
    // pos is at most size here, so the unsigned difference size - pos cannot wrap.
    for (int i = 0; i < n; ++i) {
      // The last byte of a message is never part of a key.
      if (size - pos < 2) return {};
      keyBytes.push_back(m[pos++]);
    }
    // Only the last key byte is masked; those before it must match exactly. With Mask 15, a last
    // byte of 1A is looked up as 0A.
    keyBytes.back() = static_cast<char>(static_cast<unsigned char>(keyBytes.back()) &
                                        static_cast<unsigned>(m_source.Int(section, "Mask", 255)));
    const std::string value = ReadHexKey(section, keyBytes);
    if (!value.empty() && value.front() != '*') {
      section = value;
      continue;
    }
    // For a closed message, a section Name of "Pan" and a value of "*Left" give "Pan:Left".
    if (pos < size && byte(size - 1) == 0xF7) {
      const std::string parameter = value.empty() ? std::string() : value.substr(1);
      const std::string name = m_source.String(section, "Name");
      if (name.empty() && parameter.empty()) return {};
      return name + ":" + parameter;
    }
    return value;
  }
}

} // namespace devicedb
