#include "platform/registry/PrivateProfile.h"

#include "platform/registry/FileIo.h"
#include "platform/registry/Home.h"
#include "platform/registry/IniFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using registry::IniFile;

IniFile ReadIni(const std::string& path) {
  std::string bytes;
  registry::FileIdentity identity;
  // A file that cannot be read reads as empty: callers then get their defaults.
  if (!registry::ReadWholeFile(path, &bytes, &identity)) {
    bytes.clear();
  }
  return IniFile(bytes);
}

// Copies a list of names, each with its zero, and a final zero; cut short when needed.
DWORD CopyList(const std::vector<std::string>& names, char* returned, DWORD size) {
  if (size < 2) {
    if (size == 1) {
      returned[0] = '\0';
    }
    return 0;
  }
  std::size_t at = 0;
  for (const std::string& name : names) {
    if (at + name.size() + 2 > size) {
      std::size_t room = size - 2 - at;
      std::memcpy(returned + at, name.data(), room);
      returned[size - 2] = '\0';
      returned[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(returned + at, name.c_str(), name.size() + 1);
    at += name.size() + 1;
  }
  returned[at] = '\0';
  return static_cast<DWORD>(at);
}

DWORD CopyText(const std::string& text, char* returned, DWORD size) {
  if (size == 0) {
    return 0;
  }
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(returned, text.data(), n);
  returned[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

namespace registry {

std::string IniPath(const char* fileName) {
  std::string name = fileName == nullptr ? std::string() : fileName;
  return (!name.empty() && name.front() == '/') ? name : ZolmHome() + "/" + name;
}

}  // namespace registry

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* returned, DWORD size, const char* fileName) {
  if (returned == nullptr || fileName == nullptr || *fileName == '\0') {
    return 0;
  }
  try {
    IniFile ini = ReadIni(registry::IniPath(fileName));
    if (section == nullptr) {
      return CopyList(ini.Sections(), returned, size);
    }
    if (key == nullptr) {
      return CopyList(ini.Keys(section), returned, size);
    }
    auto value = ini.Get(section, key);
    return CopyText(value ? *value : std::string(defaultValue == nullptr ? "" : defaultValue),
                    returned, size);
  } catch (const std::bad_alloc&) {
    return CopyText(std::string(), returned, size);
  }
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue,
                          const char* fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr || *fileName == '\0') {
    return static_cast<UINT>(defaultValue);
  }
  try {
    auto value = ReadIni(registry::IniPath(fileName)).Get(section, key);
    if (!value) {
      return static_cast<UINT>(defaultValue);
    }
    std::string_view text = *value;
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      text.remove_prefix(2);
    }
    UINT n = 0;
    for (char c : text) {
      unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                              : 99u;
      if (digit >= base) {
        break;
      }
      n = n * base + digit;
    }
    return negative ? 0u - n : n;
  } catch (const std::bad_alloc&) {
    return static_cast<UINT>(defaultValue);
  }
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
  if (section == nullptr || fileName == nullptr || *fileName == '\0') {
    return FALSE;
  }
  try {
    std::string path = registry::IniPath(fileName);
    registry::FileLock lock;
    if (!lock.Acquire(path)) {
      return FALSE;
    }
    std::string bytes;
    registry::FileIdentity identity;
    if (!registry::ReadWholeFile(path, &bytes, &identity)) {
      return FALSE;
    }
    IniFile ini(bytes);
    if (key == nullptr) {
      ini.RemoveSection(section);
    } else if (value == nullptr) {
      ini.RemoveKey(section, key);
    } else if (!ini.Set(section, key, value)) {
      return FALSE;
    }
    std::string text = ini.Text();
    if (text == bytes) {
      return TRUE;
    }
    return registry::ReplaceFile(path, text) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}
