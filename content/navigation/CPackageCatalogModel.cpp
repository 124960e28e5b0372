#include "content/navigation/CPackageCatalogModel.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/navigation/CatalogMerge.h"
#include "content/navigation/CatalogNodes.h"
#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/DomError.h"
#include "content/schema/IXmlNode.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"

#include <cstring>
#include <vector>

namespace navigation {

namespace {

struct CodeList {
  const char* name;
  const char* key;
};

constexpr CodeList kCodeLists[] = {
    {"Nerb:ClassificationList", "ClassificationCode"},
    {"Nerb:ActionList", "ActionCode"},
    {"Nerb:ComponentCategoryList", "ComponentCategoryCode"},
    {"Nerb:ComponentList", "ComponentCode"},
    {"Nerb:DisplayFormatList", "DisplayFormatCode"},
    {"Nerb:DeviceList", "DeviceCode"},
    {"Nerb:PermittedDomainList", "DomainName"},
};

/// Fails the merge: the caller turns every exception into E_FAIL.
void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw schema::DomError(hr, what);
}

std::string ReadAll(IStream* stream) {
  if (stream == nullptr) throw schema::DomError(E_POINTER, "no catalogue update stream");
  std::string bytes;
  Check(ReadStreamText(stream, bytes), "cannot read the catalogue update");
  return bytes;
}

} // namespace

/// One catalogue merge: the update document and what the steps share.
class CPackageCatalogModel::Merge {
 public:
  Merge(CPackageCatalogModel& model, std::string* guid, std::string* code)
      : m_model(model), m_catalog(*model.m_catalog), m_guid(guid), m_code(code) {}

  HRESULT Run(IStream* stream, const EntryTime& defaultTime, bool stamp) {
    m_update = schema::XmlDocument::Parse(ReadAll(stream), "catalogue update");
    m_root = schema::SelectSingleNode(xmlDocGetRootElement(m_update->Get()), "/Nerb:PackageCatalog");
    if (m_root == nullptr) return E_FAIL;
    m_time = ModificationTimeOr(m_root, defaultTime);
    for (const CodeList& list : kCodeLists) MergeList(list);
    MergeDurireConfiguration();
    if (!MergePackages()) return E_FAIL;
    MergeSummaries();
    MergeTree();
    if (stamp) StampTop();
    LONG dirty = 0;
    if (SUCCEEDED(m_catalog.IsDirty(&dirty)) && dirty) {
      m_catalog.FlushFileChanges();
      m_model.m_stale = true;
    }
    return S_OK;
  }

 private:
  bool Identity() const { return m_guid != nullptr; }

  LockedNode TopLevelChild(const char* name) {
    OwnedBstr text(name);
    com::ComPtr<IUnknown> node;
    if (FAILED(m_catalog.GetTopLevelChild(text.Get(), node.Put()))) node = nullptr;
    return LockedNode(node);
  }

  void Write(schema::IXmlNode* node) {
    Check(m_catalog.WriteNode(node), "the catalogue store cannot take a node");
    m_model.m_stale = true;
  }

  void WriteUpdateEntry(xmlNodePtr entry) {
    Write(schema::MakeXmlNode(m_update, entry).Get());
  }

  void MergeList(const CodeList& list) {
    const xmlNodePtr update = schema::SelectSingleNode(m_root, list.name);
    if (update == nullptr) return;
    LockedNode catalog = TopLevelChild(list.name);
    if (catalog && MergeCodeList(catalog.Get(), update, list.key, m_time)) Write(catalog.object.Get());
  }

  void MergeDurireConfiguration() {
    const xmlNodePtr update = schema::SelectSingleNode(m_root, "Nerb:DurireConfiguration");
    if (update == nullptr) return;
    LockedNode catalog = TopLevelChild("Nerb:DurireConfiguration");
    if (!catalog || catalog.Get()->parent == nullptr) return;
    if (!(ModificationTimeOr(catalog.Get(), kEpochTime) < ModificationTimeOr(update, m_time))) return;
    const xmlNodePtr parent = catalog.Get()->parent;
    RemoveNode(catalog.Get());
    const xmlNodePtr copy = AppendCopy(parent, update);
    WriteModificationTime(copy, m_time);
    Write(schema::MakeXmlNode(catalog.object->GetDocument(), copy).Get());
  }

  /// Whether the catalogue's entry (absent: none) is to be replaced by the update's.
  bool Newer(xmlNodePtr update, const LockedNode& catalog) const {
    const EntryTime updateTime = ModificationTimeOr(update, m_time);
    const EntryTime catalogTime = ModificationTimeOr(catalog.Get(), kZeroDate);
    return catalogTime < updateTime || (catalogTime == updateTime && Identity());
  }

  bool Exists(const std::string& guid) {
    OwnedBstr text(guid);
    LONG exists = 0;
    return SUCCEEDED(m_catalog.PackageExists(text.Get(), &exists)) && exists;
  }

  LockedNode Entry(const std::string& guid, bool summary) {
    OwnedBstr text(guid);
    com::ComPtr<IUnknown> node;
    const HRESULT hr = summary ? m_catalog.GetPackageSummaryNode(text.Get(), node.Put())
                               : m_catalog.GetPackageNode(text.Get(), node.Put());
    if (FAILED(hr)) node = nullptr;
    return LockedNode(node);
  }

  bool MergePackages() {
    const xmlNodePtr list = schema::SelectSingleNode(m_root, "Nerb:PackageList");
    if (list == nullptr) return !Identity();
    if (Identity()) ReadFirstPackageIds(list);
    com::ComPtr<ICrateshelfAccess> library;
    if (FAILED(com::CreateInstance(kCrateshelfClassId, library))) library = nullptr;
    for (xmlNodePtr entry : schema::SelectNodes(list, "Nerb:Package")) {
      const std::optional<std::string> guid = AttributeOf(entry, "GUID");
      if (!guid) continue;
      if (Exists(*guid)) {
        if (LockedNode catalog = Entry(*guid, false)) {
          if (Newer(entry, catalog)) {
            WriteUpdateEntry(entry);
          }
          continue;
        }
      }
      WriteUpdateEntry(entry);
      if (library) {
        OwnedBstr text(*guid);
        library->NotifyPackageAddedToCatalog(text.Get());
      }
    }
    return true;
  }

  void ReadFirstPackageIds(xmlNodePtr list) {
    const xmlNodePtr first = schema::SelectSingleNode(list, "Nerb:Package");
    const std::optional<std::string> guid = first ? AttributeOf(first, "GUID") : std::nullopt;
    const std::optional<std::string> code = first ? AttributeOf(first, "PackageCode") : std::nullopt;
    if (!guid || !code) return;
    m_identityGuid = *guid;
    m_identityCode = *code;
    *m_guid = *guid;
    if (m_code) *m_code = *code;
  }

  void MergeSummaries() {
    const xmlNodePtr list = schema::SelectSingleNode(m_root, "Nerb:PackageSummaryList");
    if (list == nullptr) return;
    for (xmlNodePtr entry : schema::SelectNodes(list, "Nerb:PackageSummary")) MergeSummary(entry);
  }

  std::string SummaryGuid(xmlNodePtr entry) {
    if (std::optional<std::string> guid = AttributeOf(entry, "GUID")) return *guid;
    std::string guid;
    if (const std::optional<std::string> code = AttributeOf(entry, "PackageCode")) {
      if (Identity() && *code == m_identityCode) {
        guid = m_identityGuid;
      } else {
        OwnedBstr text(*code);
        OwnedBstr found;
        if (SUCCEEDED(m_catalog.GetPackageGUIDFromID(text.Get(), found.Out()))) guid = found.Text();
      }
    }
    xmlSetProp(entry, BAD_CAST "GUID", BAD_CAST guid.c_str());
    return guid;
  }

  void MergeSummary(xmlNodePtr entry) {
    const std::string guid = SummaryGuid(entry);
    if (guid.empty()) return;
    if (Exists(guid)) {
      LockedNode catalog = Entry(guid, true);
      if (catalog && !Newer(entry, catalog)) return;
    }
    WriteUpdateEntry(entry);
  }

  void MergeTree() {
    const xmlNodePtr update = schema::SelectSingleNode(m_root, "Nerb:PackageTree");
    if (update == nullptr) return;
    LockedNode catalog = TopLevelChild("Nerb:PackageTree");
    if (catalog && MergePackageTree(catalog.Get(), update, m_time)) Write(catalog.object.Get());
  }

  void StampTop() {
    com::ComPtr<IUnknown> node;
    Check(m_catalog.GetTopNode(node.Put()), "the catalogue has no top node");
    LockedNode top(node);
    if (top && ModificationTimeOr(top.Get(), kZeroDate) < m_time) WriteModificationTime(top.Get(), m_time);
  }

  CPackageCatalogModel& m_model;
  IListreader& m_catalog;
  std::string* m_guid;
  std::string* m_code;
  schema::XmlDocumentPtr m_update;
  xmlNodePtr m_root = nullptr;
  EntryTime m_time;
  std::string m_identityGuid;
  std::string m_identityCode;
};

CPackageCatalogModel::CPackageCatalogModel(com::ComPtr<IListreader> catalog)
    : m_catalog(std::move(catalog)) {}

CPackageCatalogModel::~CPackageCatalogModel() {
  if (m_catalog) m_catalog->FlushFileChanges();
}

com::ComPtr<IListreader> CPackageCatalogModel::CreateCatalogStore() {
  com::ComPtr<IListreader> store;
  if (FAILED(com::CreateInstance(catalog::kClsidCatalogParser, store))) store = nullptr;
  return store;
}

HRESULT CPackageCatalogModel::MergeCatalogUpdate(IStream* stream, std::string* guid,
                                                 std::string* packageCode,
                                                 const EntryTime& defaultTime, bool stamp) {
  std::lock_guard guard(m_lock);
  if (guid) guid->clear();
  if (!m_catalog) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    return Merge(*this, guid, packageCode).Run(stream, defaultTime, stamp);
  });
}

} // namespace navigation
