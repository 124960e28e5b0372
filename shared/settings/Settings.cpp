/*
 * Reads and writes registry strings, converting between the wide text of the callers and the UTF-8
 * kept in the registry. Both read functions go through QueryText, whose optional result keeps a
 * missing value apart from an empty one; the default applies only to the missing one. The
 * developer switches are comparisons on top of ReadSettingText. Every function that opens a key
 * also closes it before returning.
 */
#include "shared/settings/Settings.h"

#include "platform/com/WideText.h"
#include "platform/registry/WinReg.h"

#include <new>
#include <optional>
#include <vector>

namespace settings {

namespace {

std::string Narrow(const wchar_t* text) { return text ? com::ToUtf8(text) : std::string(); }

// The length is passed along, so empty text still gives a real, non-null BSTR; null from the
// allocator therefore means that memory ran out.
BSTR MakeBstr(const std::wstring& text) {
  BSTR made = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!made) throw std::bad_alloc();
  return made;
}

/// The value as text (up to its first zero), or none when the key or the value is missing.
std::optional<std::string> QueryText(const wchar_t* section, const wchar_t* valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SectionKey(section).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::string name = Narrow(valueName);
  DWORD size = 0;
  std::optional<std::string> text;
  // The first query asks only for the size, the second fetches the data. If the value grows in
  // between, the second query fails and the value counts as missing.
  if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    // The extra zero byte ends the text even when the value was stored without a terminator.
    std::vector<BYTE> data(size + 1, 0);
    if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, data.data(), &size) ==
        ERROR_SUCCESS) {
      text = std::string(reinterpret_cast<const char*>(data.data()));
    }
  }
  RegCloseKey(key);
  return text;
}

} // namespace

std::string SectionKey(const wchar_t* section) {
  std::string key = kSettingsKey;
  if (section && *section) {
    key += "\\" + com::ToUtf8(section);
  }
  return key;
}

BSTR ReadSetting(const wchar_t* section, const wchar_t* valueName, const wchar_t* defaultValue) {
  // An empty stored value is still a value, so it is returned instead of the default.
  if (const auto text = QueryText(section, valueName)) {
    return MakeBstr(com::FromUtf8(*text));
  }
  return defaultValue ? MakeBstr(defaultValue) : nullptr;
}

std::string ReadSettingText(const wchar_t* section, const wchar_t* valueName,
                            const std::string& defaultValue) {
  return QueryText(section, valueName).value_or(defaultValue);
}

void WriteSetting(const wchar_t* section, const wchar_t* valueName, const wchar_t* value) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, SectionKey(section).c_str(), 0, nullptr,
                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  const std::string text = Narrow(value);
  // The size counts the terminating zero, as REG_SZ data should; a null value is therefore stored
  // as one zero byte.
  RegSetValueEx(key, Narrow(valueName).c_str(), 0, REG_SZ,
                reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

BSTR GetSettingValueName(const wchar_t* section, int index) {
  std::wstring name;
  HKEY key = nullptr;
  // The sign is tested before the cast, because -1 would turn into the huge index 0xFFFFFFFF.
  if (index >= 0 && RegOpenKeyEx(HKEY_LOCAL_MACHINE, SectionKey(section).c_str(), 0, KEY_READ,
                                 &key) == ERROR_SUCCESS) {
    char buffer[16384];
    DWORD length = sizeof buffer;
    if (RegEnumValue(key, static_cast<DWORD>(index), buffer, &length, nullptr, nullptr, nullptr,
                     nullptr) == ERROR_SUCCESS) {
      // On success length holds the characters of the name without the terminating zero.
      name = com::FromUtf8(std::string(buffer, length));
    }
    RegCloseKey(key);
  }
  return MakeBstr(name);
}

bool IsDevOptionSet(const wchar_t* valueName, const wchar_t* expected) {
  // A missing value reads as empty, so it matches only an empty or null `expected`.
  return ReadSettingText(L"DevOptions", valueName, {}) == Narrow(expected);
}

bool IsHTMLViewContextMenuEnabled() {
  return IsDevOptionSet(L"EnableHTMLViewContextMenu", L"enabled");
}

bool IsPackageGUIDShownInDetails() {
  return IsDevOptionSet(L"ShowPackageGUIDInLibraryViewDetails", L"enabled");
}

bool IsTransformedOutputDumped() { return IsDevOptionSet(L"DumpTransformedOutput", L"enabled"); }

} // namespace settings
