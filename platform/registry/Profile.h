#pragma once
// The application profile: settings in sections under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, by default
// "Software\Corvane\Zolm". Integers are REG_DWORD values, strings REG_SZ, binary REG_BINARY.
//
// Thread: any thread; changing the registry key or profile name is not synchronised with
// calls on other threads (set them once at start-up).

#include "platform/com/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace registry {

/// One application's profile in the registry.
class Profile {
 public:
  /// A profile under "Software\Corvane\Zolm".
  Profile();

  /// Sets the company key under "Software" ("Corvane").
  void SetRegistryKey(std::string_view registryKey);

  /// Sets the application key under the company key ("Zolm").
  void SetProfileName(std::string_view profileName);

  /// The key that holds the sections, "Software\<registry key>\<profile name>".
  std::string SectionsKey() const;

  /// The REG_DWORD `entry` of `section`, `defaultValue` when missing or of another type.
  UINT GetProfileInt(const char* section, const char* entry, INT defaultValue) const;

  /// The REG_SZ `entry` of `section`, `defaultValue` (nullptr: "") when missing or of
  /// another type.
  std::string GetProfileString(const char* section, const char* entry,
                               const char* defaultValue = nullptr) const;

  /// The bytes of `entry` of `section` into `*data`; false (data cleared) when missing or not
  /// REG_BINARY.
  bool GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>* data) const;

  /// Writes `value` as a REG_DWORD; FALSE on failure (registry::LastError() says why).
  BOOL WriteProfileInt(const char* section, const char* entry, INT value);

  /// Writes `value` as REG_SZ; `value` nullptr deletes the entry, `entry` nullptr the whole
  /// section. FALSE on failure.
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);

  /// Writes `bytes` bytes of `data` as REG_BINARY. FALSE on failure.
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);

 private:
  std::string SectionPath(const char* section) const;

  std::string m_registryKey;
  std::string m_profileName;
};

}  // namespace registry
