/*
 * Opens the key named by a full path and renders its values as text, going down into the sub-keys
 * when asked. Render splits the path into a root and the rest and opens the key; Walk reads the
 * values and calls itself for each sub-key; RenderValue supplies the letters' values for one of
 * them. Whoever opens a key closes it after the Walk over it, so Walk never closes the key it is
 * given.
 */
#include "reporter/probe/CRegistryInfo.h"

#include "platform/registry/WinReg.h"

#include <array>
#include <cstdio>

namespace probe {
namespace {

constexpr DWORD kMaxData = 1024;
constexpr DWORD kMaxName = 256;

struct Root {
  const char* name;
  HKEY key;  ///< null for the roots our store does not hold
};

const std::array<Root, 5> kRoots = {{{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                     {"HKEY_CURRENT_CONFIG", nullptr},
                                     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                     {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                     {"HKEY_USERS", nullptr}}};

} // namespace

std::string CRegistryInfo::TypeName(unsigned long type) {
  static constexpr const char* kNames[] = {"REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY",
                                           "REG_DWORD", "REG_DWORD_BIG_ENDIAN", "REG_LINK",
                                           "REG_MULTI_SZ", "REG_RESOURCE_LIST"};
  // The type number is the index, 0 to 8; of the higher numbers only 11 has a name.
  if (type < std::size(kNames)) return kNames[type];
  return type == 11 ? "REG_QWORD" : "";
}

std::string CRegistryInfo::ValueText(unsigned long type, const unsigned char* data, unsigned long size) {
  switch (type) {
    case REG_SZ: {
      std::string text(reinterpret_cast<const char*>(data), size);
      // The size may count the terminating null, so the text is cut at the first one; data without
      // a null is kept whole.
      if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
      return text;
    }
    case REG_DWORD: {
      DWORD value = 0;
      // The bytes are put together lowest first, whatever the machine's byte order: 2C 01 00 00
      // gives 0x12C, shown as "300". Data shorter than four bytes leaves the high bytes zero.
      for (unsigned long i = 0; i < size && i < 4; ++i) value |= static_cast<DWORD>(data[i]) << (8 * i);
      return std::to_string(value);
    }
    case REG_BINARY: {
      std::string text;
      for (unsigned long i = 0; i < size; ++i) {
        // Room for two digits, the separating blank and the null; the last byte gets no blank.
        char hex[4];
        std::snprintf(hex, sizeof hex, i + 1 < size ? "%02X " : "%02X", data[i]);
        text += hex;
      }
      return text;
    }
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
  }
  return {};
}

void CRegistryInfo::Render() {
  for (const Root& root : kRoots) {
    if (!m_key.starts_with(root.name)) continue;
    const std::size_t nameLength = std::string_view(root.name).size();
    // The 1 skips the backslash: for "HKEY_CURRENT_USER\Software" the root has 17 characters and
    // the sub-key starts at 18. A bare root gives an empty sub-key, which opens the root itself.
    const std::string subKey = m_key.size() > nameLength + 1 ? m_key.substr(nameLength + 1) : std::string();
    HKEY key = nullptr;
    if (root.key && RegOpenKeyEx(root.key, subKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      Walk(key, m_key);
      RegCloseKey(key);
    }
    // No root name is the start of another, so the first match settles it, even when nothing was
    // opened.
    return;
  }
}

void CRegistryInfo::Walk(HKEY key, const std::string& path) {
  std::array<BYTE, kMaxData> data{};
  DWORD type = 0, size = kMaxData;
  if (RegQueryValueEx(key, "", nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
    RenderValue(path, "", type, data.data(), size);
  for (DWORD index = 0;; ++index) {
    char name[kMaxName];
    DWORD nameLength = kMaxName;
    // Both lengths are room on the way in and actual length on the way out, so they are set again
    // for each value.
    size = kMaxData;
    if (RegEnumValue(key, index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    // The default value has an empty name and was rendered before the loop, so it is not repeated
    // here.
    if (nameLength > 0) RenderValue(path, std::string(name, nameLength), type, data.data(), size);
  }
  if (!m_recursive) return;
  for (DWORD index = 0;; ++index) {
    char name[kMaxName];
    DWORD nameLength = kMaxName;
    if (RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub = nullptr;
    const std::string subName(name, nameLength);
    // A sub-key that cannot be opened is left out and its siblings are still walked.
    if (RegOpenKeyEx(key, subName.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    Walk(sub, path + "\\" + subName);
    RegCloseKey(sub);
  }
}

void CRegistryInfo::RenderValue(const std::string& path, const std::string& name, unsigned long type,
                                const unsigned char* data, unsigned long size) {
  const std::string full = path + "\\" + name;
  // Relative to the given key's parent: ".\" and the rest, as a relative file path reads.
  const std::size_t parentEnd = m_key.rfind('\\');
  // The parent keeps its final backslash. For the key "HKEY_CURRENT_USER\A\B" it is
  // "HKEY_CURRENT_USER\A\", so the value "HKEY_CURRENT_USER\A\B\x" reads ".\B\x". A bare root has
  // no parent and its values keep the full name.
  const std::string parent = parentEnd == std::string::npos ? std::string() : m_key.substr(0, parentEnd + 1);
  RenderItem([&](int letter) -> std::string {
    switch (letter) {
      case 0: return path;
      case 1: return name;
      case 2: return full;
      case 3: return TypeName(type);
      case 4: return ValueText(type, data, size);
      case 5: return !parent.empty() && full.starts_with(parent) ? ".\\" + full.substr(parent.size()) : full;
    }
    return {};
  });
}

} // namespace probe
