#include "content/download/CServerUrl.h"

#include "content/download/DownloadError.h"
#include "content/download/UrlEncoding.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/registry/WinReg.h"
#include "platform/sys/LanguageId.h"

#include <array>
#include <cstdio>

namespace download {
namespace {

constexpr std::string_view kPlaceholder = "%s";
constexpr DWORD kBrowserVersionBytes = 64;

/// Frees a BSTR when it goes away.
struct BstrHolder {
  BSTR text = nullptr;
  ~BstrHolder() { SysFreeString(text); }
  std::wstring_view View() const {
    return text == nullptr ? std::wstring_view() : std::wstring_view(text, SysStringLen(text));
  }
};

std::string BrowserVersion() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kBrowserVersionKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    RaiseError(E_FAIL);
  }
  std::array<BYTE, kBrowserVersionBytes> buffer{};
  DWORD size = kBrowserVersionBytes;
  const LONG read = RegQueryValueEx(key, kBrowserVersionValue, nullptr, nullptr, buffer.data(), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) RaiseError(E_FAIL);
  std::string text(reinterpret_cast<const char*>(buffer.data()), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  // The value and its terminator must fit the buffer.
  if (text.size() >= kBrowserVersionBytes) RaiseError(E_FAIL);
  return text;
}

std::string SystemLanguage() {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(sys::GetSystemDefaultLangID()));
  return text;
}

} // namespace

CServerUrl::CServerUrl(INerbDownloadData* sink) : m_sink(sink) {}

CServerUrl::~CServerUrl() = default;

void CServerUrl::FetchServerUrl(std::string_view serverCode) {
  if (!m_sink) RaiseError(E_UNEXPECTED);
  const std::wstring code = com::FromUtf8(serverCode);
  BstrHolder urlTemplate;
  if (FAILED(m_sink->GetServerURL(code.c_str(), &urlTemplate.text))) RaiseError(E_FAIL);
  if (urlTemplate.View().empty()) RaiseError(E_FAIL);
  SetTemplate(com::ToUtf8(urlTemplate.View()));
}

void CServerUrl::SetTemplate(std::string_view urlTemplate) {
  m_values.clear();
  m_url.clear();
  m_template.assign(urlTemplate);
  for (std::size_t at = m_template.find(kPlaceholder); at != std::string::npos;
       at = m_template.find(kPlaceholder, at + kPlaceholder.size())) {
    m_values.emplace_back();
  }
}

void CServerUrl::SetPlaceholder(std::size_t index, std::string_view text) {
  m_values.at(index) = std::string(text);
}

void CServerUrl::SetPlaceholder(std::size_t index, std::wstring_view text) {
  SetPlaceholder(index, com::ToUtf8(text));
}

std::string& CServerUrl::GuidText(URL_VALUE_KIND kind) {
  return kind == URL_VALUE_INSTALLATION_GUID ? m_installationGuid : m_customerGuid;
}

void CServerUrl::SetUrlPlaceholder(std::size_t index, URL_VALUE_KIND kind) {
  switch (kind) {
    case URL_VALUE_NULL:
      SetPlaceholder(index, std::string_view("NULL"));
      break;
    case URL_VALUE_INSTALLATION_GUID:
    case URL_VALUE_CUSTOMER_GUID:
      if (GuidText(kind).empty()) FetchGuids();
      SetPlaceholder(index, std::string_view(GuidText(kind)));
      break;
    case URL_VALUE_BROWSER_VERSION:
      SetPlaceholder(index, std::string_view(BrowserVersion()));
      break;
    case URL_VALUE_SYSTEM_LANGUAGE:
      SetPlaceholder(index, std::string_view(SystemLanguage()));
      break;
  }
}

void CServerUrl::FetchGuids() {
  com::ComPtr<IPackageStore> store;
  if (FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL)) || !store) {
    RaiseError(E_UNEXPECTED);
  }
  m_installationGuid.clear();
  m_customerGuid.clear();
  BstrHolder installation;
  BstrHolder customer;
  if (FAILED(store->GetGuids(&installation.text, &customer.text))) RaiseError(E_FAIL);
  if (installation.View().empty() || customer.View().empty()) RaiseError(E_UNEXPECTED);
  m_installationGuid = com::ToUtf8(installation.View());
  m_customerGuid = com::ToUtf8(customer.View());
}

void CServerUrl::BuildUrl() {
  m_url.clear();
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    if (!m_values[i]) SetUrlPlaceholder(i, URL_VALUE_NULL);
  }
  std::size_t from = 0;
  for (const std::optional<std::string>& value : m_values) {
    const std::size_t at = m_template.find(kPlaceholder, from);
    m_url.append(m_template, from, at - from);
    m_url += PercentEncode(*value);
    from = at + kPlaceholder.size();
  }
  m_url.append(m_template, from, std::string::npos);
}

} // namespace download
