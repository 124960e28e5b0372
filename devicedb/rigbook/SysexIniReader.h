#pragma once
// SysexIniReader: names a system exclusive message (the bytes after F0, its closing F7
// included) by walking the message tree of a Sysex.ini, whose keys are hexadecimal bytes.

#include "devicedb/rigbook/IniSource.h"

#include <string>
#include <string_view>

namespace devicedb {

class SysexIniReader {
 public:
  explicit SysexIniReader(IniSource source) : m_source(std::move(source)) {}

  /// The message's name; "" when the file does not name it. Every read stays inside the
  /// message, and a section chain that comes back to a section already visited ends unnamed.
  std::string Name(std::string_view message) const;

 private:
  /// The value of the key written "%02X" per byte, else "%X" per byte.
  std::string ReadHexKey(const std::string& section, std::string_view bytes) const;

  IniSource m_source;
};

} // namespace devicedb
