#include "content/store/Identifiers.h"

#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

#include <mutex>
#include <vector>

namespace store {

namespace {

/// The module's registry lock: one registry call of any holder at a time.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

} // namespace

HRESULT CRegKeyHolder::Open(HKEY root, const char* subKey) {
  Close();
  if (!root) return E_FAIL;
  std::lock_guard<std::mutex> guard(RegistryLock());
  return RegOpenKeyEx(root, subKey, 0, KEY_ALL_ACCESS, &m_key) == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT CRegKeyHolder::QueryValue(const char* name, DWORD* size, BYTE* buffer) {
  if (!m_key || !size) return E_FAIL;
  std::lock_guard<std::mutex> guard(RegistryLock());
  return RegQueryValueEx(m_key, name, nullptr, nullptr, buffer, size) == ERROR_SUCCESS ? S_OK
                                                                                      : E_FAIL;
}

HRESULT CRegKeyHolder::QueryString(const char* name, std::string& text) {
  DWORD size = 0;
  if (FAILED(QueryValue(name, &size, nullptr))) return E_FAIL;
  std::vector<BYTE> bytes(size);
  if (size > 0 && FAILED(QueryValue(name, &size, bytes.data()))) return E_FAIL;
  bytes.resize(size);
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  text.assign(bytes.begin(), bytes.end());
  return S_OK;
}

HRESULT CRegKeyHolder::SetBinary(const char* name, const BYTE* bytes, DWORD length) {
  if (!m_key) return E_FAIL;
  std::lock_guard<std::mutex> guard(RegistryLock());
  return RegSetValueEx(m_key, name, 0, REG_BINARY, bytes, length) == ERROR_SUCCESS ? S_OK : E_FAIL;
}

void CRegKeyHolder::Close() {
  if (!m_key) return;
  std::lock_guard<std::mutex> guard(RegistryLock());
  RegCloseKey(m_key);
  m_key = nullptr;
}

std::string ReadInstallationGuid() {
  CRegKeyHolder key;
  std::string text;
  if (FAILED(key.Open(HKEY_LOCAL_MACHINE, kGuidsKey)) ||
      FAILED(key.QueryString(kInstallationValue, text))) {
    return {};
  }
  return text;
}

std::string ReadCustomerGuid() {
  if (ReadInstallationGuid().empty()) return {};
  CRegKeyHolder key;
  if (FAILED(key.Open(HKEY_LOCAL_MACHINE, kGuidsKey))) return {};
  DWORD size = 0;
  if (FAILED(key.QueryValue(kCustomerValue, &size, nullptr))) return {};
  std::string text(size, '\0');
  if (size > 0 && FAILED(key.QueryValue(kCustomerValue, &size, reinterpret_cast<BYTE*>(text.data())))) {
    return {};
  }
  text.resize(size);
  const std::size_t marker = text.find(kCustomerMarker);
  if (marker == std::string::npos) return {};
  return text.substr(marker + kCustomerMarker.size());
}

HRESULT WriteCustomerGuid(std::string_view guid) {
  if (guid.empty() || ReadInstallationGuid().empty()) return E_UNEXPECTED;
  CRegKeyHolder key;
  if (FAILED(key.Open(HKEY_LOCAL_MACHINE, kGuidsKey))) return E_UNEXPECTED;
  std::string value(kCustomerMarker);
  value += guid;
  return SUCCEEDED(key.SetBinary(kCustomerValue, reinterpret_cast<const BYTE*>(value.data()),
                                 static_cast<DWORD>(value.size())))
             ? S_OK
             : E_UNEXPECTED;
}

std::string NewGuidText() {
  GUID guid{};
  CoCreateGuid(&guid);
  const std::string braced = com::GuidToString(guid);
  return braced.substr(1, braced.size() - 2);
}

std::string EnsureInstallationGuid() {
  std::lock_guard<std::mutex> guard(RegistryLock());
  if (std::optional<std::string> stored =
          registry::ReadString(HKEY_LOCAL_MACHINE, kGuidsKey, kInstallationValue);
      stored && !stored->empty()) {
    return *stored;
  }
  const std::string guid = NewGuidText();
  if (registry::WriteString(HKEY_LOCAL_MACHINE, kGuidsKey, kInstallationValue, guid) != ERROR_SUCCESS) {
    return {};
  }
  return guid;
}

} // namespace store
