// Components, display formats, permitted domains, style sheets and layout preference files.

#include "content/navigation/CPackageAccess.h"

#include "content/navigation/CatalogNodes.h"
#include "content/navigation/PathContainment.h"
#include "content/navigation/PermittedHost.h"
#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace navigation {

namespace {

// GetStyleSheetStream compares requested names with these exactly, including letter case.
constexpr char kXslSheetName[] = "Stylesheet.xsl";
constexpr char kCssSheetName[] = "Stylesheet.css";
constexpr char kLayoutPrefsName[] = "LayoutPrefs.xml";

/// The "LayoutPrefs" folder setting.
std::string LayoutPrefsFolder() { return settings::ReadSettingText(L"FileLocations", L"LayoutPrefs", ""); }

// Opens a file below the LayoutPrefs folder for both stream getters. An unset folder or a name
// that would leave it gives E_FAIL before the disk is touched.
HRESULT OpenLayoutPrefsFile(const std::string& fileName, IStream** stream) {
  const std::string folder = LayoutPrefsFolder();
  if (folder.empty() || !IsContainedMemberPath(fileName)) return E_FAIL;
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  // "sub\a.xml" becomes "sub/a.xml". The containment check has already treated both separators
  // alike, so this cannot create a new ".." segment.
  for (char c : fileName) path += c == '\\' ? '/' : c;
  // A link inside the folder must not lead out of it.
  if (files::FileExists(path) && !RealPathLiesInside(path, folder)) return E_FAIL;
  return files::OpenFileStream(path, stream);
}

/// The file's creation time (the modification time where the file system keeps none) as a
/// local "YYYY-MM-DDTHH:MM:SS.000"; none when the file is missing.
std::optional<std::string> CreationTimeText(const std::string& path) {
  if (!files::FileExists(path)) return std::nullopt;
  struct statx status {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return std::nullopt;
  // The returned mask tells whether the file system supplied a creation time; without that bit
  // stx_btime holds nothing usable.
  const std::time_t seconds = (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_mtime.tv_sec;
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) throw std::runtime_error("no local time");
  char text[64];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000", &local) == 0) throw std::runtime_error("no time text");
  return std::string(text);
}

/// A new document holding a copy of `element` as a stream. S_OK, or S_FALSE without one.
HRESULT ElementStream(const xmlNode* element, IStream** stream) {
  if (element == nullptr) return S_FALSE;
  // The element is copied because a stream is made from a whole document. A failure to write the
  // stream also becomes S_FALSE, so callers cannot tell it from a missing element.
  return SUCCEEDED(DocumentStream(*CopyIntoNewDocument(element), stream)) ? S_OK : S_FALSE;
}

} // namespace

std::string CPackageAccess::GetDisplayFormatLayoutFile(const std::string& guid, const std::string& displayFormat) {
  if (!m_store) return {};
  const LockedNode package(PackageNode(guid));
  if (!package) return {};
  // The display format comes from the caller, so it is quoted as an XPath literal; a quote
  // character in it cannot end the predicate early.
  const xmlNodePtr file = schema::SelectSingleNode(
      package.Get(), "Nerb:ImplementedDisplayFormat[@DisplayFormatCode=" + QuoteXPathLiteral(displayFormat) +
                         "]/@PackageLayoutFileName");
  return NodeText(file);
}

HRESULT CPackageAccess::GetComponentList(com::ComPtr<schema::IXmlNode>& node) {
  node = nullptr;
  if (!m_store) return S_FALSE;
  const com::ComPtr<IUnknown> list = TopLevelChild("Nerb:ComponentList");
  // S_OK guarantees a non-null `node`; a missing list or one without the IXmlNode interface gives
  // S_FALSE.
  return list && SUCCEEDED(list.As(node)) && node ? S_OK : S_FALSE;
}

HRESULT CPackageAccess::GetComponentPMLPath(const std::string& componentGuid, std::string& path) {
  return com::CallAtBorder([&]() -> HRESULT {
    com::ComPtr<schema::IXmlNode> list;
    // S_FALSE is a success code, so the test is against S_OK; SUCCEEDED would let a null list
    // through to the lock below.
    if (GetComponentList(list) != S_OK) return E_FAIL;
    // Held until the path is built, since `code` points into the list's tree.
    std::lock_guard lock(list->GetLock());
    const xmlNodePtr code = schema::SelectSingleNode(
        list->GetNode(), "Nerb:Component[@GUID=" + QuoteXPathLiteral(componentGuid) + "]/@ComponentCode");
    if (code == nullptr) return E_FAIL;
    // No separator is added, so m_pmlFolder must end with its own: "pml/" and the code "Abc" give
    // "pml/AbcPML.xml".
    path = m_pmlFolder + NodeText(code) + "PML.xml";
    return S_OK;
  });
}

HRESULT CPackageAccess::GetComponentConfiguration(const std::string& componentGuid,
                                                  com::ComPtr<schema::IXmlNode>& node) {
  node = nullptr;
  std::string path;
  const HRESULT hr = GetComponentPMLPath(componentGuid, path);
  if (hr != S_OK) return hr;
  return com::CallAtBorder([&]() -> HRESULT {
    const schema::XmlDocumentPtr document = ReadDataDocument(m_store.Get(), path);
    if (!document) return E_FAIL;
    // The leading '/' starts at the document, so the step matches the root element itself rather
    // than a child of it.
    const xmlNodePtr configuration =
        schema::SelectSingleNode(xmlDocGetRootElement(document->Get()), "/Nerb:ComponentConfiguration");
    // A document with another root still returns S_OK with `node` null, so callers must test the
    // node as well as the result.
    if (configuration) node = schema::MakeXmlNode(document, configuration);
    return S_OK;
  });
}

HRESULT CPackageAccess::GetComponentListStream(IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  if (!m_store) return S_FALSE;
  try {
    const LockedNode list(TopLevelChild("Nerb:ComponentList"));
    // A catalogue without a component list passes null here and ends as S_FALSE.
    return ElementStream(list.Get(), stream);
  } catch (...) {
    return S_FALSE;
  }
}

// No store gives E_FAIL, unlike GetComponentListStream, which answers S_FALSE. An unknown package,
// a package without the version list and an exception all give S_FALSE.
HRESULT CPackageAccess::GetMinimumComponentVersionsStream(const std::string& guid, IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  if (!m_store) return E_FAIL;
  try {
    const LockedNode package(PackageNode(guid));
    if (!package) return S_FALSE;
    return ElementStream(
        schema::SelectSingleNode(package.Get(), "Nerb:PackageEnvironment/Nerb:MinimumComponentVersionList"), stream);
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT CPackageAccess::GetDurireBaseURL(std::string& url) {
  url.clear();
  if (!m_store) return S_FALSE;
  try {
    const LockedNode configuration(TopLevelChild("Nerb:DurireConfiguration"));
    if (!configuration) return S_FALSE;
    const std::optional<std::string> base = AttributeOf(configuration.Get(), "BaseURL");
    // A configuration without BaseURL counts as no configuration; `url` was cleared first, so it
    // is empty then.
    if (!base) return S_FALSE;
    url = *base;
    return S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

// S_OK comes only with `permitted` true. A refusal is S_FALSE, which SUCCEEDED also accepts, so
// callers must test `permitted` or compare with S_OK. Without a store `permitted` keeps its old
// value.
HRESULT CPackageAccess::IsPermittedURL(const std::string& url, bool& permitted) {
  if (!m_store) return E_FAIL;
  permitted = false;
  try {
    const std::string host = HostOfUrl(url);
    if (host.empty()) return S_FALSE;
    const LockedNode list(TopLevelChild("Nerb:PermittedDomainList"));
    if (!list) return S_FALSE;
    for (xmlNodePtr name : schema::SelectNodes(list.Get(), "Nerb:PermittedDomain/@DomainName")) {
      if (DomainPermitsHost(NodeText(name), host)) {
        permitted = true;
        return S_OK;
      }
    }
    return S_FALSE;
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT CPackageAccess::GetStyleSheetStream(const std::string& name, IStream** sheet) {
  if (sheet == nullptr) return E_POINTER;
  *sheet = nullptr;
  if (!m_store) return S_FALSE;
  // The layout preferences come from the folder setting, not from the store, so this name is
  // handled before the two sheet paths.
  if (name == kLayoutPrefsName) return OpenLayoutPrefsFile(kLayoutPrefsName, sheet);
  // Any other name leaves `path` null and gives S_FALSE, so callers cannot read arbitrary store
  // files through this method.
  const std::string* path = name == kXslSheetName ? &m_xslPath : name == kCssSheetName ? &m_cssPath : nullptr;
  if (path == nullptr) return S_FALSE;
  const HRESULT hr = m_store->ReadDataFile(com::FromUtf8(*path).c_str(), sheet);
  if (FAILED(hr)) {
    // A developer's trace; users never see it.
    std::fprintf(stderr, "CPackageAccess::GetStyleSheetStream failed: Failed to read: \"%s\"\n", path->c_str());
  }
  return hr;
}

HRESULT CPackageAccess::GetLayoutPrefsStream(const std::string& fileName, IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  if (!m_store) return S_FALSE;
  // The name is checked in OpenLayoutPrefsFile, which accepts subfolders but no path out of the
  // folder.
  return OpenLayoutPrefsFile(fileName, stream);
}

HRESULT CPackageAccess::GetStyleSheetTimes(std::optional<std::string>& xslTime, std::optional<std::string>& cssTime) {
  xslTime.reset();
  cssTime.reset();
  return com::CallAtBorder([&]() -> HRESULT {
    // A missing sheet leaves its time empty without failing the call, so each time must be tested
    // separately.
    xslTime = CreationTimeText(m_xslPath);
    cssTime = CreationTimeText(m_cssPath);
    return S_OK;
  });
}

} // namespace navigation
