#include "platform/registry/Profile.h"

#include "platform/registry/Registry.h"

namespace registry {

Profile::Profile() : m_registryKey("Corvane"), m_profileName("Zolm") {}

void Profile::SetRegistryKey(std::string_view registryKey) { m_registryKey = registryKey; }

void Profile::SetProfileName(std::string_view profileName) { m_profileName = profileName; }

std::string Profile::SectionsKey() const {
  return "Software\\" + m_registryKey + "\\" + m_profileName;
}

std::string Profile::SectionPath(const char* section) const {
  return SectionsKey() + "\\" + (section == nullptr ? "" : section);
}

UINT Profile::GetProfileInt(const char* section, const char* entry, INT defaultValue) const {
  if (section == nullptr || entry == nullptr) {
    return static_cast<UINT>(defaultValue);
  }
  auto value = ReadDword(HKEY_CURRENT_USER, SectionPath(section), entry);
  return value ? *value : static_cast<UINT>(defaultValue);
}

std::string Profile::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue) const {
  std::string fallback = defaultValue == nullptr ? "" : defaultValue;
  if (section == nullptr || entry == nullptr) {
    return fallback;
  }
  auto value = ReadString(HKEY_CURRENT_USER, SectionPath(section), entry);
  return value ? *value : fallback;
}

bool Profile::GetProfileBinary(const char* section, const char* entry,
                               std::vector<BYTE>* data) const {
  data->clear();
  if (section == nullptr || entry == nullptr) {
    return false;
  }
  auto value = ReadBinary(HKEY_CURRENT_USER, SectionPath(section), entry);
  if (!value) {
    return false;
  }
  *data = std::move(*value);
  return true;
}

BOOL Profile::WriteProfileInt(const char* section, const char* entry, INT value) {
  if (section == nullptr || entry == nullptr) {
    return FALSE;
  }
  return WriteDword(HKEY_CURRENT_USER, SectionPath(section), entry, static_cast<DWORD>(value)) ==
                 ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL Profile::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (section == nullptr) {
    return FALSE;
  }
  LONG code = ERROR_SUCCESS;
  if (entry == nullptr) {
    code = DeleteTree(HKEY_CURRENT_USER, SectionPath(section));
  } else if (value == nullptr) {
    code = DeleteValue(HKEY_CURRENT_USER, SectionPath(section), entry);
  } else {
    code = WriteString(HKEY_CURRENT_USER, SectionPath(section), entry, value);
  }
  // Deleting what is not there leaves the profile as asked.
  return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
}

BOOL Profile::WriteProfileBinary(const char* section, const char* entry, const BYTE* data,
                                 UINT bytes) {
  if (section == nullptr || entry == nullptr || (data == nullptr && bytes != 0)) {
    return FALSE;
  }
  std::vector<BYTE> copy(data, data + bytes);
  return WriteBinary(HKEY_CURRENT_USER, SectionPath(section), entry, copy) == ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

}  // namespace registry
