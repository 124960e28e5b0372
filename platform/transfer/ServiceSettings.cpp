/*
 * Starts from the defaults of ServiceSettings and overwrites a field only when the user's registry
 * key holds a usable value for it, so a missing key or a value of another type changes nothing.
 */
#include "platform/transfer/ServiceSettings.h"

#include "platform/registry/WinReg.h"

#include <cstring>

namespace transfer {
namespace {

constexpr const char* kSettingsKey = "Software\\Corvane\\Zolm\\Transfer";

// Zero counts as absent. A stored 5 becomes 5000 ms.
void ReadSeconds(HKEY key, const char* name, std::chrono::milliseconds& value) {
  DWORD type = 0;
  DWORD seconds = 0;
  DWORD size = sizeof(seconds);
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&seconds), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && seconds > 0) {
    value = std::chrono::seconds(seconds);
  }
}

} // namespace

ServiceSettings LoadServiceSettings() {
  ServiceSettings settings;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return settings;
  }
  ReadSeconds(key, "RetryDelaySeconds", settings.retryDelay);
  ReadSeconds(key, "StallSeconds", settings.stallTime);
  DWORD type = 0;
  char path[4096];
  DWORD size = sizeof(path);
  if (RegQueryValueEx(key, "CAFile", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ && size > 0) {
    // The size may count a terminating null, which strnlen drops: "a.pem" stored with size 6 gives
    // 5 characters.
    settings.caFile.assign(path, ::strnlen(path, size));
  }
  RegCloseKey(key);
  return settings;
}

} // namespace transfer
