#include "pluginhost/RegistryReaders.h"

#include <cstring>

namespace pluginhost {

namespace {

constexpr DWORD kValueBufferBytes = 260;
constexpr DWORD kSubkeyNameChars = 1024;

/// Closes an open key when the reader returns.
class OpenKey {
 public:
  OpenKey(HKEY root, const std::string& subkey, REGSAM access) {
    if (RegOpenKeyEx(root, subkey.c_str(), 0, access, &m_key) != ERROR_SUCCESS) m_key = nullptr;
  }
  ~OpenKey() {
    if (m_key) RegCloseKey(m_key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

} // namespace

bool ReadRegistryString(HKEY root, const std::string& subkey, std::string& text) {
  OpenKey key(root, subkey, KEY_READ);
  if (!key.Get()) return false;
  char buffer[kValueBufferBytes];
  DWORD size = sizeof buffer;
  if (RegQueryValueEx(key.Get(), "", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return false;
  // The text runs to its first zero; a value that fills the buffer without one is taken whole.
  const void* zero = std::memchr(buffer, 0, size);
  text.assign(buffer, zero ? static_cast<const char*>(zero) - buffer : size);
  return true;
}

bool ReadRegistryDword(HKEY root, const std::string& subkey, const std::string& valueName,
                       DWORD& number) {
  number = 0;
  OpenKey key(root, subkey, KEY_READ);
  if (!key.Get()) return false;
  BYTE buffer[kValueBufferBytes];
  DWORD size = sizeof buffer;
  DWORD type = REG_NONE;
  if (RegQueryValueEx(key.Get(), valueName.c_str(), nullptr, &type, buffer, &size) !=
          ERROR_SUCCESS ||
      size < 4)
    return false;
  if (type == REG_DWORD) {
    number = DWORD{buffer[0]} | DWORD{buffer[1]} << 8 | DWORD{buffer[2]} << 16 |
             DWORD{buffer[3]} << 24;
    return true;
  }
  if (type == REG_DWORD_BIG_ENDIAN) {
    number = DWORD{buffer[0]} << 24 | DWORD{buffer[1]} << 16 | DWORD{buffer[2]} << 8 |
             DWORD{buffer[3]};
    return true;
  }
  return false;
}

bool ReadRegistrySubkeys(const std::string& subkey, std::vector<std::string>& names, HKEY root) {
  OpenKey key(root, subkey, KEY_ENUMERATE_SUB_KEYS);
  if (!key.Get()) return false;
  char name[kSubkeyNameChars];
  for (DWORD index = 0;; ++index) {
    DWORD length = kSubkeyNameChars;
    const LONG result =
        RegEnumKeyEx(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) continue;  // a name too long for the buffer is skipped
    // Anything but success ends the walk: a key deleted meanwhile would fail at every index.
    if (result != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return true;
}

} // namespace pluginhost
