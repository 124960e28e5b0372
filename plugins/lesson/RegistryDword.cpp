/*
 * Each call opens or creates the key, moves one 4-byte value and closes the key again, so no
 * handle outlives a call.
 */
#include "plugins/lesson/RegistryDword.h"

namespace lesson {

BOOL ReadRegistryDword(HKEY root, const char* key, const char* name, DWORD* value) {
  if (!root || !key || !name || !value) return FALSE;
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key, 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return FALSE;
  DWORD read = 0;
  DWORD size = sizeof read;
  // The query sets `size` to the stored length, so a shorter value is refused; the value's type is
  // not looked at.
  const bool ok = RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                                  &size) == ERROR_SUCCESS && size == sizeof read;
  const bool closed = RegCloseKey(opened) == ERROR_SUCCESS;
  // `value` is still untouched here, so a default set by the caller survives a failure.
  if (!ok || !closed) return FALSE;
  *value = read;
  return TRUE;
}

BOOL WriteRegistryDword(HKEY root, const char* key, const char* name, DWORD value) {
  if (!root || !key || !name) return FALSE;
  HKEY opened = nullptr;
  if (RegCreateKeyEx(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &opened, nullptr) != ERROR_SUCCESS)
    return FALSE;
  const bool ok = RegSetValueEx(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof value) == ERROR_SUCCESS;
  // Closing comes first in the expression so that the key is closed even when the write failed.
  return RegCloseKey(opened) == ERROR_SUCCESS && ok;
}

} // namespace lesson
