// The local package refresh at start-up: once per newer program version, every installed
// package of the package list is validated and installed again against the current catalogue,
// after which the package library indexes everything again.
#include "content/pages/CLeafwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/navigation/StoreDocuments.h"
#include "content/pages/download/VersionNumber.h"
#include "content/schema/XPathSelect.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComRuntime.h"
#include "platform/sys/ModulePath.h"
#include "shared/files/FilePaths.h"
#include "shared/files/FileVersion.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <libxml/tree.h>

namespace pages {

namespace {

using navigation::OwnedBstr;

std::string AttributeText(xmlNodePtr element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

} // namespace

bool CLeafwardenOb::RefreshLocalPackageConfigurations() {
  const std::string stored = settings::ReadSettingText(L"Installation", L"CatalogUpdatedLocally", "");
  const std::string current = files::GetFileVersionText(sys::ProgramPath());
  if (VersionNumber(stored) >= VersionNumber(current)) return false;
  com::ComPtr<IPathwardenInstaller> installer;
  if (!m_navigationManager ||
      FAILED(m_navigationManager->QueryInterface(IPathwardenInstaller::kIid, installer.PutVoid())))
    return false;
  const std::string listPath = settings::GetPackageListPath();
  com::ComPtr<IPackageStore> store;
  if (listPath.empty() || FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL))) return false;
  // A list that cannot be read leaves the version as it was: the next start tries again.
  const schema::XmlDocumentPtr list = navigation::ReadDataDocument(store.Get(), listPath);
  if (!list) return false;
  int installed = 0;
  for (xmlNodePtr entry : schema::SelectNodes(reinterpret_cast<xmlNodePtr>(list->Get()), "//NerbPackageList/NerbPackageEntry")) {
    const std::string path = AttributeText(entry, "installedPath");
    if (!files::FileExists(path)) continue;
    BOOL ok = FALSE;
    if (SUCCEEDED(installer->InstallPackageIfValid(OwnedBstr(path).Get(), OwnedBstr(AttributeText(entry, "guid")).Get(), &ok)) &&
        ok)
      ++installed;
  }
  settings::WriteSetting(L"Installation", L"CatalogUpdatedLocally", com::FromUtf8(current).c_str());
  return installed > 0;
}

void CLeafwardenOb::RunFullLibraryPass() {
  com::ComPtr<ICrateshelfAccess> library;
  if (SUCCEEDED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) && library) library->UpdateSynchronous();
}

} // namespace pages
