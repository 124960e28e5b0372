// The server configuration: URL templates by server URL code, its replacement by a downloaded
// one, and the stamps by which the host decides to fetch a new one.

#include "content/navigation/CPackageAccess.h"

#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <cwctype>

namespace navigation {

namespace {

/// Server URL codes are compared without regard to letter case.
std::string LowerCased(const std::string& text) {
  std::wstring wide = com::FromUtf8(text);
  for (wchar_t& c : wide) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  return com::ToUtf8(wide);
}

} // namespace

HRESULT CPackageAccess::FillServerUrls() {
  const schema::XmlDocumentPtr document = ReadDataDocument(m_store.Get(), m_serverConfigurationPath);
  if (!document) return E_FAIL;
  for (xmlNodePtr entry : schema::SelectNodes(xmlDocGetRootElement(document->Get()),
                                              "/Nerb:ServerConfiguration/Nerb:ServerURLList/Nerb:ServerURL")) {
    const std::optional<std::string> code = AttributeOf(entry, "ServerURLCode");
    const std::optional<std::string> url = AttributeOf(entry, "URL");
    // What was read before an incomplete entry stays; the codes after it are not known.
    if (!code || !url) return E_FAIL;
    m_serverUrls[LowerCased(*code)] = *url;
  }
  return S_OK;
}

HRESULT CPackageAccess::GetServerURL(const std::string& code, std::string& url) {
  url.clear();
  std::lock_guard lock(m_serverUrlLock);
  return com::CallAtBorder([&]() -> HRESULT {
    if (m_serverUrls.empty() && FAILED(FillServerUrls())) return E_FAIL;
    const auto found = m_serverUrls.find(LowerCased(code));
    if (found == m_serverUrls.end()) return E_FAIL;
    url = found->second;
    return S_OK;
  });
}

HRESULT CPackageAccess::InstallServerConfiguration(const std::string& sourcePath) {
  const bool moved = files::MoveFileSilently(m_serverConfigurationPath, sourcePath);
  std::lock_guard lock(m_serverUrlLock);
  m_serverUrls.clear();
  return moved ? S_OK : E_FAIL;
}

HRESULT CPackageAccess::GetServerConfigurationStamps(std::optional<std::string>& modificationTime,
                                                     std::string& catalogUpdated) {
  modificationTime.reset();
  catalogUpdated.clear();
  return com::CallAtBorder([&]() -> HRESULT {
    if (const schema::XmlDocumentPtr document = ReadDataDocument(m_store.Get(), m_serverConfigurationPath)) {
      if (const xmlNodePtr time = schema::SelectSingleNode(xmlDocGetRootElement(document->Get()),
                                                           "/Nerb:ServerConfiguration/@ModificationTime")) {
        modificationTime = NodeText(time);
      }
    }
    catalogUpdated = settings::ReadSettingText(L"Installation", L"CatalogUpdated", "");
    return S_OK;
  });
}

} // namespace navigation
