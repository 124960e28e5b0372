/*
 * Answers questions about installed packages from two sources: the package list and package
 * members read through m_store, and the catalogue read through m_catalog. A package lookup goes
 * from the kept list document to the entry, then to the layout member, whose bytes are cached in
 * m_entries for the layout, member and page tree calls. Catalogue calls convert between code and
 * GUID or fetch live nodes, which are held through LockedNode while they are read. The package
 * store has to be set before the list can be loaded.
 */
#include "content/navigation/CPackageAccess.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/CPackageCatalogModel.h"
#include "content/navigation/CatalogNodes.h"
#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

namespace navigation {

namespace {

// The root name must match the one SelectPackageEntry asks for. With no entries the file still
// parses, and each GUID is simply not listed.
constexpr char kEmptyPackageList[] =
    "<?xml version=\"1.0\" standalone=\"yes\"?> \n<NerbPackageList>\n</NerbPackageList>\n";

// A null stream counts as success, as there is nothing to rewind.
HRESULT Rewound(const com::ComPtr<IStream>& stream) {
  return stream ? stream->Seek(0, STREAM_SEEK_SET, nullptr) : S_OK;
}

/// A memory copy of `member`, read in one go.
HRESULT CopyToMemory(IStream* member, com::ComPtr<IStream>& copy) {
  // STATFLAG_NONAME leaves out the name, which would otherwise have to be freed here. Read takes a
  // 32-bit count, so a larger member is refused instead of being cut short.
  STATSTG stat{};
  if (FAILED(member->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize > 0xFFFFFFFFull) return E_FAIL;
  std::string bytes(static_cast<std::size_t>(stat.cbSize), '\0');
  ULONG read = 0;
  // An empty member skips the read and gives an empty copy. A read that returns fewer bytes than
  // Stat announced is a failure, so no partial layout gets into the cache.
  if (!bytes.empty() && (FAILED(member->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
                         read != bytes.size())) {
    return E_FAIL;
  }
  return SUCCEEDED(TextStream(bytes, copy.Put())) ? S_OK : E_FAIL;
}

} // namespace

CPackageAccess::CPackageAccess() : CPackageAccess(CPackageCatalogModel::CreateCatalogStore()) {}

// Paths and the default GUID are read once here; a later change of the settings is not seen by
// this object.
CPackageAccess::CPackageAccess(com::ComPtr<IListreader> catalog)
    : m_packageListPath(settings::GetPackageListPath()),
      m_cssPath(settings::GetCSSStyleSheetPath()),
      m_xslPath(settings::GetXSLStyleSheetPath()),
      m_serverConfigurationPath(settings::GetServerConfigurationPath()),
      m_cmlFolder(settings::GetCMLFolder()),
      m_pmlFolder(settings::GetPMLFolder()),
      m_defaultGuid(settings::ReadSettingText(nullptr, L"DefaultGuid", "")),
      m_catalog(std::move(catalog)) {}

CPackageAccess::~CPackageAccess() {
  if (m_catalog) m_catalog->FlushFileChanges();
}

// The kept list and cached entries stay as they are, so the store belongs in place before the
// first lookup.
void CPackageAccess::SetPackageStore(IPackageStore* store) {
  m_store = com::ComPtr<IPackageStore>(store);
}

std::string CPackageAccess::GetBookkeepingPath(BookkeepingPath kind) const {
  switch (kind) {
    case BookkeepingPath::kPackageList: return m_packageListPath;
    case BookkeepingPath::kCmlFolder: return m_cmlFolder;
    case BookkeepingPath::kPmlFolder: return m_pmlFolder;
    case BookkeepingPath::kXslStyleSheet: return m_xslPath;
    case BookkeepingPath::kCssStyleSheet: return m_cssPath;
  }
  // Reached when the int overload casts a number without an enumerator, such as 1 or 2.
  return {};
}

// ---- The package list ----

HRESULT CPackageAccess::CreateEmptyPackageList() {
  return WriteDataFileText(m_store.Get(), m_packageListPath, kEmptyPackageList);
}

schema::XmlDocumentPtr CPackageAccess::PackageListDocument() {
  if (m_packageList) return m_packageList;
  if (!m_store) return nullptr;
  std::string bytes;
  if (SUCCEEDED(ReadDataFileText(m_store.Get(), m_packageListPath, bytes))) {
    m_packageList = ParseOrNull(bytes, m_packageListPath);
    if (m_packageList) return m_packageList;
    // A broken list is kept beside the new one, so what it held can still be recovered.
    files::MoveFileSilently(m_packageListPath + ".bad", m_packageListPath);
    // Must follow the move: it writes to the same path and would otherwise overwrite the broken
    // text before it was set aside.
    CreateEmptyPackageList();
  } else if (!files::FileExists(m_packageListPath)) {
    // Only a missing file is created. One that exists but cannot be read, perhaps because it is in
    // use, is left alone so that its entries are not lost.
    CreateEmptyPackageList();
  }
  // m_packageList is still null here, so the next call tries the file again and finds the empty
  // list if it was written.
  return nullptr;
}

// The comparison is exact, so letter case and braces must match the stored GUID. The result points
// into `list` and is valid only while that document is held.
xmlNodePtr CPackageAccess::SelectPackageEntry(const schema::XmlDocumentPtr& list,
                                              const std::string& guid) const {
  return schema::SelectSingleNode(xmlDocGetRootElement(list->Get()),
                                  "/NerbPackageList/NerbPackageEntry[@guid=" + QuoteXPathLiteral(guid) + "]");
}

HRESULT CPackageAccess::GetPackageListEntry(int index, std::string& guid, std::string& configurationFile) {
  return com::CallAtBorder([&]() -> HRESULT {
    const schema::XmlDocumentPtr list = PackageListDocument();
    if (!list || index < 0) return E_FAIL;
    // Document-wide search, counting entries at any depth. An entry without a guid attribute still
    // takes up an index and gives an empty GUID, so a caller going through the list ends at
    // E_FAIL, not at an empty text.
    const std::vector<xmlNodePtr> entries =
        schema::SelectNodes(xmlDocGetRootElement(list->Get()), "//NerbPackageEntry");
    if (static_cast<std::size_t>(index) >= entries.size()) return E_FAIL;
    const xmlNodePtr entry = entries[static_cast<std::size_t>(index)];
    guid = AttributeOf(entry, "guid").value_or("");
    configurationFile = NodeText(schema::SelectSingleNode(entry, "NerbCMLFile/@file"));
    return S_OK;
  });
}

HRESULT CPackageAccess::IsPackageListed(const std::string& guid, bool& listed) {
  listed = false;
  return com::CallAtBorder([&]() -> HRESULT {
    const schema::XmlDocumentPtr list = PackageListDocument();
    if (!list) return E_FAIL;
    listed = SelectPackageEntry(list, guid) != nullptr;
    return S_OK;
  });
}

// ---- Package entries ----

HRESULT CPackageAccess::ReadListedEntry(const std::string& guid, std::string& folder,
                                        std::string& configurationFile) {
  if (guid.empty()) return S_FALSE;
  return com::CallAtBorder([&]() -> HRESULT {
    const schema::XmlDocumentPtr list = PackageListDocument();
    if (!list) return S_FALSE;
    const xmlNodePtr entry = SelectPackageEntry(list, guid);
    // Both out strings are still untouched here; they are written only for a listed package. A
    // missing attribute or file element then gives empty text with S_OK.
    if (entry == nullptr) return S_FALSE;
    folder = AttributeOf(entry, "installedPath").value_or("");
    configurationFile = NodeText(schema::SelectSingleNode(entry, "NerbCMLFile/@file"));
    return S_OK;
  });
}

// Keeps one record per GUID, for the format last loaded. After "PC" is cached, an empty format
// returns that record; asking for another format misses, reloads and replaces it, and from then on
// an empty format returns the new one. Failures are not cached, so the next call tries again.
HRESULT CPackageAccess::LookupPackageEntry(const std::string& guid, const std::string& displayFormat,
                                           PackageEntryRecord& record) {
  if (guid.empty()) return S_FALSE;
  if (const auto cached = m_entries.find(guid);
      cached != m_entries.end() && (displayFormat.empty() || displayFormat == cached->second.displayFormat)) {
    record = cached->second;
    return S_OK;
  }
  const std::string format = displayFormat.empty() ? kDefaultDisplayFormat : displayFormat;
  return com::CallAtBorder([&]() -> HRESULT {
    PackageEntryRecord found;
    const HRESULT listed = ReadListedEntry(guid, found.installedFolder, found.configurationFile);
    if (listed != S_OK) return listed;
    found.displayFormat = format;
    found.layoutFileName = GetDisplayFormatLayoutFile(guid, format);
    com::ComPtr<IStream> member;
    if (FAILED(m_store->OpenPackageMember(com::FromUtf8(found.installedFolder).c_str(),
                                          com::FromUtf8(found.layoutFileName).c_str(), member.Put())) ||
        !member) {
      return E_FAIL;
    }
    if (FAILED(CopyToMemory(member.Get(), found.layoutCopy))) return E_FAIL;
    // Copied before the move below empties `found`. Both records then refer to the same memory
    // stream.
    record = found;
    m_entries[guid] = std::move(found);
    return S_OK;
  });
}

HRESULT CPackageAccess::GetPackageEntry(const std::string& guid, std::string& folder,
                                        std::string& configurationFile) {
  PackageEntryRecord record;
  const HRESULT hr = LookupPackageEntry(guid, {}, record);
  if (hr == S_OK) {
    folder = record.installedFolder;
    configurationFile = record.configurationFile;
  }
  return hr;
}

HRESULT CPackageAccess::GetPackageLayoutStream(const std::string& guid, const std::string& displayFormat,
                                               IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  PackageEntryRecord record;
  const HRESULT hr = LookupPackageEntry(guid, displayFormat, record);
  if (hr == S_OK && record.layoutCopy) {
    // The cached stream is shared along with its seek position, so this also moves a reader that
    // still holds it from an earlier call back to the start.
    Rewound(record.layoutCopy);
    *stream = com::ComPtr<IStream>(record.layoutCopy).Detach();
  }
  return hr;
}

HRESULT CPackageAccess::GetPackageMemberStream(const std::string& guid, const std::string& memberName,
                                               IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  PackageEntryRecord record;
  // The empty format accepts whichever record is cached. On a miss the layout is loaded too, so an
  // unreadable layout fails the call even for an unrelated member.
  const HRESULT hr = LookupPackageEntry(guid, {}, record);
  if (hr != S_OK) return hr;
  if (!m_store) return E_FAIL;
  return m_store->OpenPackageMember(com::FromUtf8(record.installedFolder).c_str(),
                                    com::FromUtf8(memberName).c_str(), stream);
}

// Parses the layout again on each call, so every node returned belongs to a document of its own
// and changes to one do not show in another. Exceptions also end as S_FALSE.
HRESULT CPackageAccess::GetPageTree(const std::string& guid, const std::string& displayFormat,
                                    com::ComPtr<schema::IXmlNode>& node) {
  node = nullptr;
  com::ComPtr<IStream> layout;
  if (GetPackageLayoutStream(guid, displayFormat, layout.Put()) != S_OK || !layout) return S_FALSE;
  try {
    std::string bytes;
    if (FAILED(ReadStreamText(layout.Get(), bytes))) return S_FALSE;
    const schema::XmlDocumentPtr document = ParseOrNull(bytes, "layout.xml");
    if (!document) return S_FALSE;
    const xmlNodePtr tree =
        schema::SelectSingleNode(xmlDocGetRootElement(document->Get()), "/Nerb:PackageLayout/Nerb:PageTree");
    if (tree == nullptr) return S_FALSE;
    node = schema::MakeXmlNode(document, tree);
    return S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

// ---- The catalogue ----

com::ComPtr<IUnknown> CPackageAccess::TopLevelChild(const char* name) const {
  com::ComPtr<IUnknown> node;
  if (!m_catalog) return node;
  OwnedBstr text(name);
  // A failed call resets the node, so that callers need to test only the pointer, whether the
  // store is absent or the call failed.
  if (FAILED(m_catalog->GetTopLevelChild(text.Get(), node.Put()))) node = nullptr;
  return node;
}

com::ComPtr<IUnknown> CPackageAccess::PackageNode(const std::string& guid) const {
  com::ComPtr<IUnknown> node;
  if (!m_catalog) return node;
  OwnedBstr text(guid);
  if (FAILED(m_catalog->GetPackageNode(text.Get(), node.Put()))) node = nullptr;
  return node;
}

HRESULT CPackageAccess::GetPackageCatalogStream(const std::string& guid, IStream** stream) {
  if (stream == nullptr) return E_FAIL;
  *stream = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    // Stays alive to the end of the lambda and so covers both the copy and its writing out. The
    // stream holds a snapshot that later catalogue changes do not reach.
    const LockedNode package(PackageNode(guid));
    if (!package) return E_FAIL;
    return SUCCEEDED(DocumentStream(*CopyIntoNewDocument(package.Get()), stream)) ? S_OK : E_FAIL;
  });
}

HRESULT CPackageAccess::GetDefaultPackageGuid(std::string& guid) {
  guid = m_defaultGuid;
  return S_OK;
}

// E_POINTER means there is no catalogue store, and `guid` is then untouched. Otherwise it is
// overwritten even when the call fails, so the result has to be checked before the text is used.
HRESULT CPackageAccess::GetPackageGuidFromID(const std::string& packageId, std::string& guid) {
  if (!m_catalog) return E_POINTER;
  OwnedBstr id(packageId);
  OwnedBstr found;
  const HRESULT hr = m_catalog->GetPackageGUIDFromID(id.Get(), found.Out());
  guid = found.Text();
  return hr;
}

HRESULT CPackageAccess::GetPackageIDFromGuid(const std::string& guid, std::string& packageId) {
  if (!m_catalog) return E_POINTER;
  OwnedBstr text(guid);
  OwnedBstr found;
  const HRESULT hr = m_catalog->GetPackageIDFromGUID(text.Get(), found.Out());
  packageId = found.Text();
  return hr;
}

// Folds every failure into empty text, which is what CNavTreeNode and the listed-packages filter
// expect from the lookup.
std::string CPackageAccess::GuidFromCode(const std::string& code) {
  std::string guid;
  return SUCCEEDED(GetPackageGuidFromID(code, guid)) ? guid : std::string();
}

std::string CPackageAccess::CodeFromGuid(const std::string& guid) {
  std::string code;
  return SUCCEEDED(GetPackageIDFromGuid(guid, code)) ? code : std::string();
}

// Hands out the live catalogue node, not a copy, so readers must hold its lock, as
// CNavTreeSource::GetRootNode does while copying. A success code from the store is passed on
// unchanged; a null node, or one without the IXmlNode interface, becomes E_FAIL.
HRESULT CPackageAccess::GetPackageTree(com::ComPtr<schema::IXmlNode>& node) {
  node = nullptr;
  if (!m_catalog) return E_POINTER;
  OwnedBstr name("Nerb:PackageTree");
  com::ComPtr<IUnknown> tree;
  const HRESULT hr = m_catalog->GetTopLevelChild(name.Get(), tree.Put());
  if (FAILED(hr)) return hr;
  return tree && SUCCEEDED(tree.As(node)) ? hr : E_FAIL;
}

HRESULT CPackageAccess::GetPackageTitle(const std::string& packageId, std::string& title) {
  std::string guid;
  // The catalogue finds package nodes by GUID, so the code is converted first.
  if (FAILED(GetPackageGuidFromID(packageId, guid))) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    const LockedNode package(PackageNode(guid));
    if (!package) return E_FAIL;
    const xmlNodePtr titleNode = schema::SelectSingleNode(package.Get(), "Nerb:Title");
    // A missing title element is a failure, while an empty one gives empty text with S_OK.
    if (titleNode == nullptr) return E_FAIL;
    title = NodeText(titleNode);
    return S_OK;
  });
}

} // namespace navigation
