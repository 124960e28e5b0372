// CPathwardenOb: the IPathwarden, tree and URL-policy questions about packages, answered by the bookkeeping readers,
// the catalogue model, the package store and the package library.
#include "content/pathwarden/CPathwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"
#include "platform/com/TaskMemory.h"

#include <filesystem>
#include <optional>

namespace pathwarden {
namespace {

// EnsurePackageMedia puts the package's location in place of %s by text replacement, not by a
// printf-style call, so a percent sign in a path has no special meaning.
constexpr char kMediaMissingText[] =
    "This title cannot be found at the location %s. If it is on a CD or removeable disk please insert that disk now.";
constexpr char kMediaMissingCaption[] = "Title Missing";

// Keeps a missing value apart from an empty one: no value gives a null BSTR, an empty text gives
// an allocated empty string.
BSTR NewOptionalBstr(const std::optional<std::string>& text) { return text ? navigation::NewBstr(*text) : nullptr; }

/// Hands `node` out through `out` with its reference.
HRESULT HandOut(HRESULT hr, com::ComPtr<schema::IXmlNode>& node, schema::IXmlNode** out) {
  *out = node.Detach();
  // The output is set for failures as well, so it holds null when the reader produced no node.
  // Detaching passes the reference to the caller, who must release it.
  return hr;
}

} // namespace

HRESULT CPathwardenOb::GetCurrentPackageGUID(BSTR* guid) {
  if (!guid) return E_POINTER;
  const std::string current = CurrentPackageGuid();
  // The output stays untouched here, so callers must test for S_OK and not just for success.
  if (current.empty()) return S_FALSE;
  *guid = navigation::NewBstr(current);
  return S_OK;
}

HRESULT CPathwardenOb::IsCurrentPackagePD(BOOL* isPD) {
  if (!isPD) return E_POINTER;
  ICrateshelfAccess* library = Library();
  if (!library) return E_FAIL;
  // With no current package the library is asked about an empty GUID, and its answer is passed on.
  navigation::OwnedBstr guid(CurrentPackageGuid());
  // Starts at 0, so a failing call that writes nothing reports FALSE along with its error.
  LONG publicDomain = 0;
  const HRESULT hr = library->IsPD(guid.Get(), &publicDomain);
  *isPD = publicDomain ? TRUE : FALSE;
  return hr;
}

HRESULT CPathwardenOb::GetCurrentPackageID(BSTR* packageID) {
  if (!packageID) return E_POINTER;
  const std::string guid = CurrentPackageGuid();
  // Ends before the lookup when the current page belongs to no package, leaving `packageID`
  // untouched.
  if (guid.empty()) return S_FALSE;
  std::string id;
  const HRESULT hr = m_access->GetPackageIDFromGuid(guid, id);
  if (SUCCEEDED(hr)) *packageID = navigation::NewBstr(id);
  return hr;
}

HRESULT CPathwardenOb::GetDurireBaseURL(BSTR* url) {
  if (!url) return E_POINTER;
  std::string base;
  const HRESULT hr = m_access->GetDurireBaseURL(base);
  // On failure `url` is not written, so the caller has nothing to free.
  if (SUCCEEDED(hr)) *url = navigation::NewBstr(base);
  return hr;
}

HRESULT CPathwardenOb::GetCustomerGUID(BSTR* guid) {
  if (!guid) return E_POINTER;
  if (!m_store) return E_FAIL;
  LPWSTR text = nullptr;
  const HRESULT hr = m_store->GetCustomerGuid(&text);
  *guid = text ? SysAllocString(text) : nullptr;
  // The store returns task memory while the caller expects a BSTR, so the text is copied and the
  // original freed here. Freeing null is allowed, which covers a store without a customer GUID.
  CoTaskMemFree(text);
  return hr;
}

HRESULT CPathwardenOb::GetComponentList(schema::IXmlNode** list) {
  if (!list) return E_POINTER;
  com::ComPtr<schema::IXmlNode> node;
  // HandOut takes `node` by reference and detaches it inside its body, by which time the reader's
  // call, being an argument, has finished filling it.
  return HandOut(m_access->GetComponentList(node), node, list);
}

HRESULT CPathwardenOb::GetComponentConfiguration(BSTR componentGUID, schema::IXmlNode** configuration) {
  if (!configuration) return E_POINTER;
  com::ComPtr<schema::IXmlNode> node;
  // Works as in GetComponentList: the output is replaced even when the lookup fails.
  return HandOut(m_access->GetComponentConfiguration(navigation::BstrText(componentGUID), node), node, configuration);
}

HRESULT CPathwardenOb::GetInstalledPackageAt(int index, BSTR* packageCode, BOOL* purchased) {
  if (!packageCode || !purchased) return E_POINTER;
  std::string code;
  bool bought = false;
  const HRESULT hr = m_catalogModel.GetInstalledPackageAt(index, code, bought);
  // Any code other than S_OK, including other success codes, leaves both outputs untouched.
  if (hr == S_OK) {
    *packageCode = navigation::NewBstr(code);
    *purchased = bought ? TRUE : FALSE;
  }
  return hr;
}

HRESULT CPathwardenOb::GetServerConfigurationStamps(BSTR* modificationTime, BSTR* catalogueUpdateDate) {
  if (!modificationTime || !catalogueUpdateDate) return E_POINTER;
  // Only the modification time can be missing, and it then reaches the caller as a null BSTR; the
  // update date is always a string on success, possibly an empty one.
  std::optional<std::string> modified;
  std::string updated;
  const HRESULT hr = m_access->GetServerConfigurationStamps(modified, updated);
  if (SUCCEEDED(hr)) {
    *modificationTime = NewOptionalBstr(modified);
    *catalogueUpdateDate = navigation::NewBstr(updated);
  }
  return hr;
}

HRESULT CPathwardenOb::GetStyleSheetTimes(BSTR* xslTime, BSTR* cssTime) {
  if (!xslTime || !cssTime) return E_POINTER;
  // Each time is optional by itself, so a call can succeed with one string and one null.
  std::optional<std::string> xsl, css;
  const HRESULT hr = m_access->GetStyleSheetTimes(xsl, css);
  if (SUCCEEDED(hr)) {
    *xslTime = NewOptionalBstr(xsl);
    *cssTime = NewOptionalBstr(css);
  }
  return hr;
}

HRESULT CPathwardenOb::DeletePackageConfigurations() { return m_catalogModel.DeletePackageConfigurations(); }

HRESULT CPathwardenOb::SetDownloadManager(IUnknown* manager) {
  com::ComPtr<INerbDownloadMgr> kept;
  // An object without the download manager interface is treated like null: the call still returns
  // S_OK, and the manager held before is dropped.
  if (manager && FAILED(manager->QueryInterface(com::IidOf<INerbDownloadMgr>(), kept.PutVoid())))
    kept = nullptr;
  m_downloadManager = std::move(kept);
  return S_OK;
}

HRESULT CPathwardenOb::GetPackageTitleFromCode(BSTR packageCode, BSTR* title) {
  if (!title) return E_POINTER;
  ICrateshelfAccess* library = Library();
  if (!library) return E_FAIL;
  navigation::OwnedBstr guid;
  // A package code cannot be looked up directly: it is first turned into a GUID, which then finds
  // the package that knows its title.
  HRESULT hr = library->GetGuidFromPackageCode(packageCode, guid.Out());
  if (FAILED(hr)) return hr;
  com::ComPtr<ILibraryPackage> package;
  hr = library->GetLibraryPackage(guid.Get(), package.Put());
  // If the library succeeds without giving a package, its success code is returned and `title`
  // stays unwritten.
  if (SUCCEEDED(hr) && package) hr = package->GetPackageTitle(title);
  return hr;
}

// Asks the user for the medium until the package's installed place exists or the user gives up. A
// package without an entry returns the lookup's result and no question is asked.
HRESULT CPathwardenOb::EnsurePackageMedia(BSTR packageGUID) {
  std::string folder, configuration;
  const HRESULT hr = m_access->GetPackageEntry(navigation::BstrText(packageGUID), folder, configuration);
  if (hr != S_OK) return hr;
  std::string text = kMediaMissingText;
  // The search goes on behind the inserted folder, so a folder name that itself contains "%s" is
  // not expanded again and the loop ends.
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + folder.size()))
    text.replace(at, 2, folder);
  // With an error code, exists() returns false instead of throwing, so a drive that cannot be read
  // counts as missing and leads to the question.
  std::error_code error;
  // The installed place is the package's folder or, as a file installs it, its archive.
  while (!std::filesystem::exists(folder, error)) {
    // Without a callback the loop ends at once, so it cannot spin when nobody can answer. The
    // result stays S_OK even if the place is still missing.
    if (!m_askForMedia || !m_askForMedia(text, kMediaMissingCaption)) break;
    m_access->ReleasePackageList();  // read again: the medium may hold a changed list
  }
  return hr;
}

HRESULT CPathwardenOb::IsPackageUpdateNeeded(BSTR packageID, BSTR modificationTime, BOOL* needed) {
  if (!needed) return E_POINTER;
  std::string guid;
  if (FAILED(m_access->GetPackageGuidFromID(navigation::BstrText(packageID), guid))) {
    *needed = TRUE;
    // An unknown package ID reports both an error and TRUE, so a caller that looks only at the
    // flag treats the package as needing an update.
    return E_FAIL;
  }
  // A null time is passed on as "no time", which the model can tell from an empty string.
  const std::optional<std::string> time =
      modificationTime ? std::optional<std::string>(navigation::BstrText(modificationTime)) : std::nullopt;
  // Starts as true, so if the model fails without deciding, the answer is that an update is
  // needed.
  bool update = true;
  const HRESULT hr = m_catalogModel.IsPackageUpdateNeeded(guid, time, update);
  *needed = update ? TRUE : FALSE;
  return hr;
}

HRESULT CPathwardenOb::GetRootNode(int kind, INavTreeNode** root) { return m_treeSource.GetRootNode(kind, root); }

HRESULT CPathwardenOb::GetChildNode(BSTR packageGUID, BSTR displayFormat, int kind, INavTreeNode** node) {
  return m_treeSource.GetChildNode(navigation::BstrText(packageGUID), navigation::BstrText(displayFormat), kind, node);
}

HRESULT CPathwardenOb::IsPermittedURL(BSTR url, BOOL* permitted) {
  if (!permitted) return E_POINTER;
  // Starts as false, so a check that fails without an answer reports the address as not permitted.
  bool allowed = false;
  const HRESULT hr = m_access->IsPermittedURL(navigation::BstrText(url), allowed);
  *permitted = allowed ? TRUE : FALSE;
  return hr;
}

} // namespace pathwarden
