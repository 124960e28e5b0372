#include "content/catalog/CatalogStore.h"

#include "content/catalog/HashGuidText.h"
#include "content/catalog/StoreFiles.h"
#include "content/catalog/internal/CatalogXml.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/store/DataFileBatch.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "shared/settings/FileLocations.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace catalog {

using internal::InitialDocument;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

/// New packages fill each file number this many at a time.
constexpr std::size_t kPackagesPerFile = 64;
/// The pairs kept after they were left: a walk in listing order leaves its pair for the older
/// pairs of a few packages in a row at most.
constexpr std::size_t kKeptPairs = 4;
/// The copies kept from pairs left (see KeepPackagesListedAfter), in packages: a walk of
/// 100,000 benchmark packages holds under 2,000 at a time.
constexpr std::size_t kLaterPackagesLimit = 4096;
/// The files written and not yet in place at most (each holds a descriptor open): the pairs of
/// 4,096 packages.
constexpr std::size_t kPendingFilesLimit = 128;

/// GUID texts are ASCII: those take a byte a unit, without the way through wide text. Into
/// UTF-16 each byte is checked as it is copied, in one pass.
void Utf16Into(std::string_view utf8, std::u16string& into) {
  into.resize(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80) {
      into = com::ToUtf16(com::FromUtf8(std::string(utf8)));
      return;
    }
    into[i] = static_cast<char16_t>(byte);
  }
}
std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  Utf16Into(utf8, text);
  return text;
}
std::string Utf8(const std::u16string& utf16) {
  if (std::all_of(utf16.begin(), utf16.end(), [](char16_t unit) { return unit < 0x80; })) {
    return std::string(utf16.begin(), utf16.end());
  }
  return com::ToUtf8(com::FromUtf16(utf16));
}
std::wstring WidePath(const std::string& path) { return com::FromUtf8(path); }

/// Whether something the package store could not read is there: an empty file reads as
/// missing, anything else that exists (a file it cannot read, a folder) must not be replaced.
bool SomethingUnreadableIsThere(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || !std::filesystem::exists(status)) {
    return false;
  }
  if (std::filesystem::is_regular_file(status)) {
    const auto size = std::filesystem::file_size(path, error);
    return error || size > 0;
  }
  return true;
}

/// Renames the file at `path` to "<path>.bad", replacing an earlier one.
void KeepAside(const std::string& path) {
  std::error_code error;
  std::filesystem::rename(path, path + ".bad", error);
}

} // namespace

CatalogStore& CatalogStore::Instance() {
  static CatalogStore store;
  return store;
}

CatalogStore::CatalogStore() : m_storeLock(std::make_shared<std::recursive_mutex>()) {}

void CatalogStore::Attach(IPackageStore* files) {
  const Lock store(*m_storeLock);
  if (m_instanceCount == 0) {
    m_folder = settings::GetPackageCatalogFolder();
    m_basePath = m_folder + "PackageCatalog";
    m_sweptFiles.emplace(m_folder, std::filesystem::path(m_basePath).filename().string());
    try {
      LoadStore(files);
    } catch (...) {
      ResetSharedStore();
      throw;
    }
  }
  ++m_instanceCount;
}

void CatalogStore::Detach() {
  const Lock store(*m_storeLock);
  if (m_instanceCount > 0 && --m_instanceCount == 0) {
    ResetSharedStore();
  }
}

void CatalogStore::ResetSharedStore() {
  const Lock store(*m_storeLock);
  const Lock lookup(m_lookupLock);
  const Lock ids(m_idLock);
  // The pairs left were written as they were left; their files go in place as they would have
  // without the batch (a failure drops them, as it drops every change not flushed).
  PublishPendingFiles();
  m_pendingWrites = nullptr;
  m_pendingPaths.clear();
  m_sweptFiles.reset();
  m_mainDocument.reset();
  m_treeDocument.reset();
  m_packageDocument.reset();
  m_summaryDocument.reset();
  m_currentPackageNode = nullptr;
  m_currentSummaryNode = nullptr;
  m_currentGuid.reset();
  m_guidList.clear();
  m_listedGuids.clear();
  m_lastListedOfFile.clear();
  m_hashToFile.Clear();
  m_idToGuid.clear();
  m_guidToId.clear();
  // The times go too: kept, the unflushed time of a package whose change was dropped would
  // make the package's next write lose its ID mapping. The next load reads them from the file.
  m_idToTime.clear();
  m_currentFileNumber = -1;
  m_packageFile = m_summaryFile = {};
  m_readAhead.Drop();
  m_released.clear();
  m_keptPairs.clear();
  m_laterPackages.clear();
  m_laterPackageCount = 0;
  m_summaryRead = true;
  m_loaded = m_mainDirty = m_treeDirty = m_filesDirty = m_indexDirty = false;
}

// ---- Loading ------------------------------------------------------------------------------

CatalogStore::FileRead CatalogStore::ReadXmlFile(IPackageStore* files, const std::string& path,
                                                 int fresh, schema::XmlDocumentPtr& document) {
  com::ComPtr<IStream> stream;
  if (files != nullptr && SUCCEEDED(files->ReadDataFile(WidePath(path).c_str(), stream.Put())) && stream) {
    try {
      document = internal::LoadDocument(stream.Get(), path);
      return FileRead::Loaded;
    } catch (const schema::CNodeException&) {
      // A file that does not parse is kept beside the fresh one, so what it held can still be
      // recovered, and is never written over by the shorter fresh document.
      stream = nullptr;
      KeepAside(path);
    }
  } else if (SomethingUnreadableIsThere(path)) {
    // There but unreadable: keep it untouched and the document empty, so it is never
    // written over.
    document = schema::XmlDocument::CreateEmpty();
    return FileRead::Unreadable;
  }
  document = internal::NewDocument(static_cast<InitialDocument>(fresh));
  return FileRead::Fresh;
}

// Runs under the store lock, which guards every field it sets; the maps that are also read
// under their own locks alone are filled under those (ReadIndexes, RebuildIndexes).
void CatalogStore::LoadStore(IPackageStore* files) {
  const FileRead mainRead =
      ReadXmlFile(files, StoreFilePath(m_basePath, StoreFileKind::Main),
                  static_cast<int>(InitialDocument::EmptyCatalog), m_mainDocument);
  const bool mainIsNew = mainRead == FileRead::Fresh;
  m_mainDirty = mainIsNew;
  m_packageDocument = internal::NewDocument(InitialDocument::EmptyPackageList);
  m_summaryDocument = internal::NewDocument(InitialDocument::EmptySummaryList);
  m_loaded = true;
  if (mainIsNew) {
    // A new catalogue has the tree's root already, so that the first packages installed or
    // updated from the shop merge into it and the navigator shows them; an older catalogue
    // file's tree replaces it as it is imported.
    m_treeDocument = internal::NewDocument(InitialDocument::InitialTree);
    m_treeDirty = true;
    ImportCatalogFile(files);
    FlushFileChanges(files);
  } else {
    LoadTree(files);
    if (!ReadIndexes()) {
      RebuildIndexes(files);
    }
    BuildGuidList();
  }
  m_currentFileNumber = -1;
}

void CatalogStore::LoadTree(IPackageStore* files) {
  const std::vector<xmlNodePtr> found =
      internal::Select(*m_mainDocument, "/Nerb:PackageCatalog/Nerb:PackageTree");
  if (!found.empty()) {
    // A main file from before the tree had a file of its own: the tree moves there now.
    m_treeDocument = internal::NewDocument(InitialDocument::EmptyCatalog);
    xmlNodePtr tree = found.front();
    xmlNodePtr copy = internal::CopyInto(tree, *m_treeDocument);
    xmlAddChild(xmlDocGetRootElement(m_treeDocument->Get()), copy);
    internal::Detach(*m_mainDocument, tree);
    m_mainDirty = m_treeDirty = true;
    FlushFileChanges(files);
    return;
  }
  if (ReadXmlFile(files, StoreFilePath(m_basePath, StoreFileKind::Tree),
                  static_cast<int>(InitialDocument::InitialTree), m_treeDocument) == FileRead::Fresh) {
    m_treeDirty = true;
  }
}

bool CatalogStore::ReadIndexes() {
  const Lock lookup(m_lookupLock);
  const Lock ids(m_idLock);
  // Each map is read into a fresh one and taken only when the whole file read.
  m_idToGuid.clear();
  m_guidToId.clear();
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (ReadIndexFile(StoreFilePath(m_basePath, StoreFileKind::IdIndex), bytes, error)) {
    StringMap idToGuid;
    StringMap guidToId;
    StringMap* const maps[] = {&idToGuid, &guidToId};
    if (DecodeStringMaps(bytes, maps).empty()) {
      m_idToGuid = std::move(idToGuid);
      m_guidToId = std::move(guidToId);
    }
  }
  if (ReadIndexFile(StoreFilePath(m_basePath, StoreFileKind::TimeIndex), bytes, error)) {
    StringMap idToTime;
    StringMap* const maps[] = {&idToTime};
    if (DecodeStringMaps(bytes, maps).empty()) {
      for (auto& [id, time] : idToTime) {
        m_idToTime[id] = std::move(time);
      }
    }
  }
  m_hashToFile.Clear();
  if (ReadIndexFile(StoreFilePath(m_basePath, StoreFileKind::LookupIndex), bytes, error)) {
    LookupMap hashToFile;
    if (DecodeLookupMap(bytes, hashToFile).empty()) {
      m_hashToFile.Assign(std::move(hashToFile));
    }
  }
  return !m_idToGuid.empty() && !m_guidToId.empty() && !m_hashToFile.Empty();
}

HRESULT CatalogStore::RebuildIndexes(IPackageStore* files) {
  if (files == nullptr) {
    return E_NOINTERFACE;
  }
  {
    const Lock lookup(m_lookupLock);
    m_hashToFile.Clear();
  }
  for (int number = 1;; ++number) {
    com::ComPtr<IStream> stream;
    const std::string path = StoreFilePath(m_basePath, StoreFileKind::PackageList, number);
    if (files->ReadDataFile(WidePath(path).c_str(), stream.Put()) != S_OK || !stream) {
      break;
    }
    schema::XmlDocumentPtr document;
    try {
      document = internal::LoadDocument(stream.Get(), path);
    } catch (const schema::CNodeException&) {
      continue; // a file that does not load contributes nothing
    }
    for (xmlNodePtr package : internal::Select(*document, "/Nerb:PackageList/Nerb:Package")) {
      const auto guid = internal::Attribute(package, "GUID");
      const auto code = internal::Attribute(package, "PackageCode");
      const auto time = internal::Attribute(package, "ModificationTime");
      if (!guid || !code || !time) {
        continue; // an element without its identity cannot be indexed; the others still are
      }
      const std::u16string guidText = Utf16(*guid);
      SetPackageGuidAndTime(Utf16(*code), guidText, Utf16(*time));
      SetPackageId(guidText, Utf16(*code));
      const Lock lookup(m_lookupLock);
      m_hashToFile.Set(HashGuidText(guidText), number);
    }
  }
  m_currentFileNumber = -1;
  m_indexDirty = true;
  return S_OK;
}

void CatalogStore::BuildGuidList() {
  const Lock lookup(m_lookupLock);
  // By file number (unknown hashes first), and by GUID within a number, so that walking the
  // list reads each pair of files once and the order is the same on every load.
  std::map<std::int32_t, std::vector<std::u16string>> groups;
  for (const auto& [guid, id] : m_guidToId) {
    groups[m_hashToFile.Find(HashGuidText(guid)).value_or(-1)].push_back(guid);
  }
  m_guidList.clear();
  m_listedGuids.clear();
  m_lastListedOfFile.clear();
  m_listedGuids.reserve(m_guidToId.size());
  for (auto& [number, guids] : groups) {
    std::sort(guids.begin(), guids.end());
    for (const std::u16string& guid : guids) {
      ListGuid(guid, number);
    }
  }
}

bool CatalogStore::ListGuid(const std::u16string& guid, std::int32_t number) {
  // try_emplace: a GUID listed already (each summary's, after its package's) makes no entry.
  const auto [entry, listed] = m_listedGuids.try_emplace(guid, m_guidList.size());
  std::size_t& last = m_lastListedOfFile[number];
  last = std::max(last, entry->second);
  if (!listed) {
    return false;
  }
  m_guidList.push_back(guid);
  return true;
}

void CatalogStore::ImportCatalogFile(IPackageStore* files) {
  schema::XmlDocumentPtr old;
  com::ComPtr<IStream> stream;
  const std::string path = m_folder + kOldCatalogFileName;
  if (files == nullptr || files->ReadDataFile(WidePath(path).c_str(), stream.Put()) != S_OK) {
    return;
  }
  try {
    old = internal::LoadDocument(stream.Get(), path);
  } catch (const schema::CNodeException&) {
    return;
  }
  for (xmlNodePtr child : internal::Select(*old, "/Nerb:PackageCatalog/*")) {
    if (internal::IsNerbElement(child, "PackageList") ||
        internal::IsNerbElement(child, "PackageSummaryList")) {
      for (xmlNodePtr item = child->children; item != nullptr; item = item->next) {
        if (item->type == XML_ELEMENT_NODE) {
          const auto node = schema::MakeXmlNode(old, item, m_storeLock);
          WriteNode(files, *node);
        }
      }
    } else {
      const auto node = schema::MakeXmlNode(old, child, m_storeLock);
      WriteNode(files, *node);
    }
  }
}

// ---- Saving -------------------------------------------------------------------------------

HRESULT CatalogStore::SaveDocument(IPackageStore* files, const schema::XmlDocument& document,
                                   const std::string& path) {
  if (files == nullptr) {
    return E_NOINTERFACE;
  }
  com::ComPtr<IStream> stream;
  const HRESULT made = internal::SaveDocument(document, stream.Put());
  if (FAILED(made)) {
    return made;
  }
  return SaveStream(files, path, stream.Get());
}

HRESULT CatalogStore::PendingBatch(IPackageStore* files, std::size_t count, com::ComPtr<IDataFileBatch>& batch) {
  batch = m_pendingWrites;
  if (!batch && FAILED(files->QueryInterface(IID_IDataFileBatch, batch.PutVoid()))) {
    batch = nullptr;
    return S_FALSE;
  }
  // Each pending file holds a descriptor: past so many, they go in place first.
  if (m_pendingPaths.size() + count > kPendingFilesLimit) {
    return PublishPendingFiles();
  }
  return S_OK;
}

void CatalogStore::NotePending(const com::ComPtr<IDataFileBatch>& batch, const std::string& path) {
  m_pendingWrites = batch;
  m_pendingPaths.insert(path);
}

HRESULT CatalogStore::SaveStream(IPackageStore* files, const std::string& path, IStream* stream) {
  com::ComPtr<IDataFileBatch> batch;
  if (const HRESULT hr = PendingBatch(files, 1, batch); hr != S_OK) {
    return hr == S_FALSE ? files->WriteDataFile(WidePath(path).c_str(), stream, TRUE) : hr;
  }
  const HRESULT hr = batch->WritePendingDataFile(WidePath(path).c_str(), stream);
  if (SUCCEEDED(hr)) {
    NotePending(batch, path);
  }
  return hr;
}

HRESULT CatalogStore::HandOverCurrentPair(IPackageStore* files, const std::string& packagePath,
                                          const std::string& summaryPath) {
  // A document that node objects or other documents hold may still be read or changed here.
  if (files == nullptr || m_packageDocument.use_count() != 1 || m_summaryDocument.use_count() != 1) {
    return S_FALSE;
  }
  com::ComPtr<IDataFileBatch> batch;
  if (const HRESULT hr = PendingBatch(files, 2, batch); hr != S_OK) {
    return hr;
  }
  HRESULT hr = batch->WritePendingDataFileMade(WidePath(packagePath).c_str(), internal::DocumentText(m_packageDocument));
  if (FAILED(hr)) {
    return hr;
  }
  NotePending(batch, packagePath);
  hr = batch->WritePendingDataFileMade(WidePath(summaryPath).c_str(), internal::DocumentText(m_summaryDocument));
  if (FAILED(hr)) {
    // The pair stays current with the package document a writer may be making the text of:
    // the writers end first, so that the store alone reaches it again.
    PublishPendingFiles();
    return hr;
  }
  NotePending(batch, summaryPath);
  // The batch holds the documents alone now; the pair is left next, with empty documents,
  // none of its files as read (it cannot be kept: its files are about to change).
  m_packageDocument = schema::XmlDocument::CreateEmpty();
  m_summaryDocument = schema::XmlDocument::CreateEmpty();
  m_packageFile = m_summaryFile = {};
  m_currentPackageNode = m_currentSummaryNode = nullptr;
  return S_OK;
}

HRESULT CatalogStore::PublishPendingFiles() {
  if (!m_pendingWrites) {
    return S_OK;
  }
  const HRESULT hr = m_pendingWrites->PublishDataFiles();
  if (SUCCEEDED(hr)) {
    m_pendingWrites = nullptr;
    m_pendingPaths.clear();
  }
  return hr;
}

bool CatalogStore::PublishIfPending(const std::string& path) {
  return !m_pendingPaths.contains(path) || SUCCEEDED(PublishPendingFiles());
}

HRESULT CatalogStore::SaveCurrentFiles(IPackageStore* files, bool leaving) {
  if (!m_filesDirty || m_currentFileNumber == -1) {
    return S_OK;
  }
  if (!ReadPendingSummary(files)) {
    // Only a package file started afresh can be waiting then (every change reads the summary
    // file first): the pair is left unwritten, so that the unreadable file stays as it is.
    m_filesDirty = false;
    return S_OK;
  }
  const std::string packagePath = StoreFilePath(m_basePath, StoreFileKind::PackageList, m_currentFileNumber);
  const std::string summaryPath = StoreFilePath(m_basePath, StoreFileKind::SummaryList, m_currentFileNumber);
  HRESULT hr = leaving ? HandOverCurrentPair(files, packagePath, summaryPath) : S_FALSE;
  if (hr == S_FALSE) {
    hr = SaveDocument(files, *m_packageDocument, packagePath);
    if (SUCCEEDED(hr)) {
      hr = SaveDocument(files, *m_summaryDocument, summaryPath);
    }
  }
  if (SUCCEEDED(hr)) {
    m_filesDirty = false;
  }
  return hr;
}

HRESULT CatalogStore::WriteIndexes(store::DataFileBatch& batch) {
  // The batch's writers encode the maps, side by side and while the documents go in place.
  // They read them under the locks their readers take; none of them changes meanwhile, as
  // every change is made under the store lock, which the flush holds until the batch is
  // published or dropped, and a dropped batch waits for the writers first.
  const auto encoded = [](auto encode) -> store::DataFileMaker {
    return [encode](std::vector<std::uint8_t>& bytes) {
      return com::CallAtBorder([&] { bytes = encode(); });
    };
  };
  std::pair<StoreFileKind, store::DataFileMaker> writes[] = {
      {StoreFileKind::IdIndex, encoded([this] {
         const Lock ids(m_idLock);
         const StringMap* const maps[] = {&m_idToGuid, &m_guidToId};
         return EncodeStringMaps(maps);
       })},
      {StoreFileKind::TimeIndex, encoded([this] {
         const Lock ids(m_idLock);
         const StringMap* const maps[] = {&m_idToTime};
         return EncodeStringMaps(maps);
       })},
      {StoreFileKind::LookupIndex, encoded([this] {
         const Lock lookup(m_lookupLock);
         return EncodeLookupMap(m_hashToFile.Map());
       })},
  };
  for (auto& [kind, make] : writes) {
    const HRESULT hr = batch.Write(StoreFilePath(m_basePath, kind), std::move(make));
    if (FAILED(hr)) {
      return hr;
    }
  }
  return S_OK;
}

HRESULT CatalogStore::FlushFileChanges(IPackageStore* files) {
  const Lock store(*m_storeLock);
  HRESULT first = S_OK;
  const auto note = [&first](HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(first)) {
      first = hr;
    }
    return SUCCEEDED(hr);
  };
  if (m_mainDirty) {
    const Lock main(m_mainLock);
    if (note(SaveDocument(files, *m_mainDocument, StoreFilePath(m_basePath, StoreFileKind::Main)))) {
      m_mainDirty = false;
    }
  }
  if (m_treeDirty) {
    const Lock tree(m_treeLock);
    if (note(SaveDocument(files, *m_treeDocument, StoreFilePath(m_basePath, StoreFileKind::Tree)))) {
      m_treeDirty = false;
    }
  }
  note(SaveCurrentFiles(files, false));
  // The three index files are written side by side while the documents go in place, and go in
  // place after them, in this order, their folder flushed once: the documents are in place
  // before the indexes that list their packages. A failure leaves that index file and the
  // ones after it as they were.
  store::DataFileBatch indexes;
  const bool indexesWritten = m_indexDirty && note(WriteIndexes(indexes));
  note(PublishPendingFiles());
  if (indexesWritten && note(indexes.Publish())) {
    m_indexDirty = false;
  }
  return first;
}

// ---- The current pair ---------------------------------------------------------------------

void CatalogStore::ClearCurrentPackage() {
  m_currentGuid.reset();
  m_currentPackageNode = nullptr;
  m_currentSummaryNode = nullptr;
}

bool CatalogStore::ReadCurrentPair(IPackageStore* files, int number, bool withSummary) {
  m_summaryRead = false;
  m_summaryFile = {};
  // Taken before the read: a change while it reads shows as a change later.
  const std::string path = StoreFilePath(m_basePath, StoreFileKind::PackageList, number);
  if (!PublishIfPending(path) || !PublishIfPending(StoreFilePath(m_basePath, StoreFileKind::SummaryList, number))) {
    m_packageFile = {};
    return false;
  }
  const registry::FileIdentity identity = registry::IdentityOf(path);
  const FileRead read =
      ReadXmlFile(files, path, static_cast<int>(InitialDocument::EmptyPackageList), m_packageDocument);
  m_packageFile = read == FileRead::Loaded ? identity : registry::FileIdentity{};
  if (read == FileRead::Unreadable) {
    return false;
  }
  if (read == FileRead::Fresh) {
    m_filesDirty = true;
  }
  return !withSummary || ReadPendingSummary(files);
}

bool CatalogStore::ReadPendingSummary(IPackageStore* files) {
  if (m_summaryRead) {
    return true;
  }
  // The node goes with the document the read replaces.
  m_currentSummaryNode = nullptr;
  const std::string path = StoreFilePath(m_basePath, StoreFileKind::SummaryList, m_currentFileNumber);
  if (!PublishIfPending(path)) {
    return false;
  }
  const registry::FileIdentity identity = registry::IdentityOf(path);
  const FileRead read =
      ReadXmlFile(files, path, static_cast<int>(InitialDocument::EmptySummaryList), m_summaryDocument);
  m_summaryFile = read == FileRead::Loaded ? identity : registry::FileIdentity{};
  if (read == FileRead::Unreadable) {
    return false;
  }
  if (read == FileRead::Fresh) {
    m_filesDirty = true;
  }
  m_summaryRead = true;
  m_currentSummaryNode = m_currentGuid ? CurrentSummaryNode(*m_currentGuid) : nullptr;
  return true;
}

bool CatalogStore::IsOnDisk(const PairState& pair) const {
  // A file with a write pending is about to change.
  const auto unchanged = [&](StoreFileKind kind, const registry::FileIdentity& identity) {
    const std::string path = StoreFilePath(m_basePath, kind, pair.number);
    return identity.exists && !m_pendingPaths.contains(path) && registry::IdentityOf(path) == identity;
  };
  return unchanged(StoreFileKind::PackageList, pair.packageFile) &&
         (!pair.summaryRead || unchanged(StoreFileKind::SummaryList, pair.summaryFile));
}

bool CatalogStore::CanKeepCurrentPair(bool leftClean) const {
  return leftClean && m_currentFileNumber != -1 && m_packageFile.exists && (!m_summaryRead || m_summaryFile.exists);
}

void CatalogStore::LeaveCurrentPair(bool leftClean) {
  if (CanKeepCurrentPair(leftClean)) {
    // The pair left is the one most likely asked for again; the one kept longest goes.
    if (m_keptPairs.size() == kKeptPairs) {
      PairState& dropped = m_keptPairs.back();
      m_released.push_back(std::move(dropped.packageDocument));
      m_released.push_back(std::move(dropped.summaryDocument));
      m_keptPairs.pop_back();
    }
    m_keptPairs.insert(m_keptPairs.begin(), PairState{m_currentFileNumber, m_packageDocument, m_summaryDocument,
                                                      m_summaryRead, m_packageFile, m_summaryFile});
  }
  m_currentFileNumber = -1;
  m_currentPackageNode = m_currentSummaryNode = nullptr;
}

bool CatalogStore::MoveToPair(IPackageStore* files, int number, bool withSummary, bool leftClean,
                              const std::u16string& asked) {
  // A kept pair of `number` goes either way: taken, or read again when its files changed.
  std::optional<PairState> kept;
  const auto found = std::find_if(m_keptPairs.begin(), m_keptPairs.end(),
                                  [number](const PairState& pair) { return pair.number == number; });
  if (found != m_keptPairs.end()) {
    kept = std::move(*found);
    m_keptPairs.erase(found);
  }
  // The pair becomes current whole: copies of its packages kept from before would only
  // duplicate it.
  if (const auto later = m_laterPackages.find(number); later != m_laterPackages.end()) {
    m_laterPackageCount -= later->second.remaining;
    m_laterPackages.erase(later);
  }
  if (CanKeepCurrentPair(leftClean)) {
    KeepPackagesListedAfter(asked);
  }
  const int left = m_currentFileNumber;
  LeaveCurrentPair(leftClean);
  m_currentFileNumber = number;
  // A pair read ahead is taken as a kept one is: only while neither of its files changed.
  if (std::optional<internal::ReadPair> ahead = m_readAhead.Take(number); ahead && !kept) {
    kept = PairState{number, std::move(ahead->packageDocument), std::move(ahead->summaryDocument), true,
                     ahead->packageFile, ahead->summaryFile};
  }
  bool moved = false;
  if (kept && IsOnDisk(*kept)) {
    m_packageDocument = std::move(kept->packageDocument);
    m_summaryDocument = std::move(kept->summaryDocument);
    m_summaryRead = kept->summaryRead;
    m_packageFile = kept->packageFile;
    m_summaryFile = kept->summaryFile;
    moved = !withSummary || ReadPendingSummary(files);
  } else {
    moved = ReadCurrentPair(files, number, withSummary);
  }
  // Only a walk forward reads ahead: one that goes back for a pair it left comes forward again
  // to the pairs already read ahead.
  for (int ahead = 1; number > left && ahead <= static_cast<int>(internal::PairReadAhead::kPairsAhead); ++ahead) {
    ReadAhead(files, number + ahead);
  }
  return moved;
}

void CatalogStore::ReadAhead(IPackageStore* files, int number) {
  const bool held = m_readAhead.Holds(number) ||
                    std::any_of(m_keptPairs.begin(), m_keptPairs.end(),
                                [number](const PairState& pair) { return pair.number == number; });
  const std::string packagePath = StoreFilePath(m_basePath, StoreFileKind::PackageList, number);
  const std::string summaryPath = StoreFilePath(m_basePath, StoreFileKind::SummaryList, number);
  if (files == nullptr || held || !PublishIfPending(packagePath) || !PublishIfPending(summaryPath) ||
      !registry::IdentityOf(packagePath).exists) {
    return;
  }
  std::vector<schema::XmlDocumentPtr> released;
  released.swap(m_released);
  m_readAhead.Start(com::ComPtr<IPackageStore>(files), number, packagePath, summaryPath, std::move(released));
}

void CatalogStore::KeepPackagesListedAfter(const std::u16string& asked) {
  // Only a walk forward leaves packages behind that it comes back for: one that goes back
  // reaches the pair's packages in their turn.
  if (!m_currentGuid) {
    return;
  }
  std::size_t askedPlace = 0;
  {
    const Lock lookup(m_lookupLock);
    const auto entry = m_listedGuids.find(asked);
    const auto current = m_listedGuids.find(Utf16(*m_currentGuid));
    if (entry == m_listedGuids.end() || current == m_listedGuids.end() || entry->second < current->second) {
      return;
    }
    askedPlace = entry->second;
    // Packages of the pair listed after the one asked for are listed under its file number:
    // when none is, its packages need not be looked at one by one.
    const auto last = m_lastListedOfFile.find(m_currentFileNumber);
    if (last == m_lastListedOfFile.end() || last->second <= askedPlace) {
      return;
    }
  }
  xmlNodePtr packages = internal::NerbRoot(*m_packageDocument, "PackageList");
  xmlNodePtr summaries = m_summaryRead ? internal::NerbRoot(*m_summaryDocument, "PackageSummaryList") : nullptr;
  if (packages == nullptr || (m_summaryRead && summaries == nullptr)) {
    return;
  }
  LaterPackages later{{m_currentFileNumber, nullptr, nullptr, m_summaryRead, m_packageFile, m_summaryFile}};
  try {
    xmlNodePtr packageCopies = nullptr;
    xmlNodePtr summaryCopies = nullptr;
    xmlNodePtr summary = nullptr;
    // Every package of the pair is looked at whenever a walk leaves it: its GUID is read in
    // place into one buffer, under one hold of the lookup lock.
    const Lock lookup(m_lookupLock);
    std::u16string listed;
    for (xmlNodePtr package = packages->children; package != nullptr; package = package->next) {
      if (!internal::IsNerbElement(package, "Package")) {
        continue;
      }
      std::optional<std::string> copied;
      const std::optional<std::string_view> guid = internal::AttributeText(package, "GUID", copied);
      if (!guid) {
        continue;
      }
      Utf16Into(*guid, listed);
      const auto entry = m_listedGuids.find(listed);
      if (entry == m_listedGuids.end() || entry->second <= askedPlace) {
        continue;
      }
      if (packageCopies == nullptr) {
        later.copies.packageDocument = internal::NewDocument(InitialDocument::EmptyPackageList);
        packageCopies = internal::NerbRoot(*later.copies.packageDocument, "PackageList");
        if (m_summaryRead) {
          later.copies.summaryDocument = internal::NewDocument(InitialDocument::EmptySummaryList);
          summaryCopies = internal::NerbRoot(*later.copies.summaryDocument, "PackageSummaryList");
        }
      }
      xmlAddChild(packageCopies, internal::CopyInto(package, *later.copies.packageDocument));
      if (summaryCopies != nullptr) {
        // Summaries mostly follow their packages' order: each search starts after the last.
        summary = internal::ChildWithGuid(summaries, "PackageSummary", std::string(*guid), summary);
        if (summary != nullptr) {
          xmlAddChild(summaryCopies, internal::CopyInto(summary, *later.copies.summaryDocument));
        }
      }
      ++later.remaining;
    }
  } catch (const schema::DomError&) {
    return; // without memory for the copies the pair is read again when it is asked for
  }
  if (later.remaining == 0) {
    return;
  }
  later.age = ++m_laterAge;
  if (const auto old = m_laterPackages.find(later.copies.number); old != m_laterPackages.end()) {
    m_laterPackageCount -= old->second.remaining;
    m_laterPackages.erase(old);
  }
  m_laterPackageCount += later.remaining;
  const int number = later.copies.number;
  m_laterPackages.emplace(number, std::move(later));
  while (m_laterPackageCount > kLaterPackagesLimit) {
    const auto oldest = std::min_element(m_laterPackages.begin(), m_laterPackages.end(),
                                         [](const auto& a, const auto& b) { return a.second.age < b.second.age; });
    m_laterPackageCount -= oldest->second.remaining;
    m_laterPackages.erase(oldest);
  }
}

bool CatalogStore::TakeLaterPackage(const std::u16string& guid, const std::string& guidText, bool withSummary,
                                    PackageNodes& nodes) {
  // A walk that never went back for a package keeps no copies: no lookup then.
  if (m_laterPackages.empty()) {
    return false;
  }
  const std::optional<std::int32_t> number = FileNumberOf(guid);
  if (!number || *number == m_currentFileNumber) {
    return false;
  }
  const auto entry = m_laterPackages.find(*number);
  if (entry == m_laterPackages.end()) {
    return false;
  }
  LaterPackages& later = entry->second;
  // Leaving a changed pair writes it first, which the way through LoadPackageFiles does.
  if (m_filesDirty || (withSummary && !later.copies.summaryRead)) {
    return false;
  }
  if (!IsOnDisk(later.copies)) {
    m_laterPackageCount -= later.remaining;
    m_laterPackages.erase(entry);
    return false;
  }
  xmlNodePtr package =
      internal::ChildWithGuid(internal::NerbRoot(*later.copies.packageDocument, "PackageList"), "Package", guidText);
  if (package == nullptr) {
    return false;
  }
  nodes.package = NodeObject(later.copies.packageDocument, package);
  nodes.summary =
      withSummary ? NodeObject(later.copies.summaryDocument,
                               internal::ChildWithGuid(internal::NerbRoot(*later.copies.summaryDocument,
                                                                          "PackageSummaryList"),
                                                       "PackageSummary", guidText))
                  : nullptr;
  // Each copy is asked for once by a walk; the documents go with the last one handed out
  // (the node objects keep them alive).
  --m_laterPackageCount;
  if (--later.remaining == 0) {
    m_laterPackages.erase(entry);
  }
  // The current pair is left as a move would leave it, so that coming back to it checks its
  // files again; no pair is current until the next package is asked for. It is kept whole
  // and without copies: the walk comes straight back to it.
  LeaveCurrentPair(true);
  ClearCurrentPackage();
  return true;
}

xmlNodePtr CatalogStore::CurrentSummaryNode(const std::string& guid) const {
  xmlNodePtr summaries = internal::NerbRoot(*m_summaryDocument, "PackageSummaryList");
  return summaries ? internal::ChildWithGuid(summaries, "PackageSummary", guid, m_currentSummaryNode) : nullptr;
}

HRESULT CatalogStore::LoadPackageFiles(IPackageStore* files, const std::u16string& guid, bool create) {
  return LoadPackageFiles(files, guid, Utf8(guid), create);
}

HRESULT CatalogStore::LoadPackageFiles(IPackageStore* files, const std::u16string& guid,
                                       const std::string& guidText, bool create) {
  const Lock store(*m_storeLock);
  const std::int32_t hash = HashGuidText(guid);
  std::optional<std::int32_t> number;
  std::size_t entries = 0;
  {
    const Lock lookup(m_lookupLock);
    number = m_hashToFile.Find(hash);
    entries = m_hashToFile.Size();
  }
  const auto leavePair = [&] {
    m_currentFileNumber = -1;
    ClearCurrentPackage();
    return E_FAIL;
  };
  // A change needs both files of its pair; a read the package file, and the summary file
  // when its summary is asked for (GetPackageNodes).
  const auto moveTo = [&](int to) -> HRESULT {
    // The pair that is left is written first; when that fails the store stays on it, so that
    // no change is dropped.
    const bool leftClean = !m_filesDirty;
    if (FAILED(SaveCurrentFiles(files, true))) {
      return E_FAIL;
    }
    return MoveToPair(files, to, create, leftClean, guid) ? S_OK : leavePair();
  };

  if (number) {
    if (*number != m_currentFileNumber) {
      if (const HRESULT hr = moveTo(*number); FAILED(hr)) {
        return hr;
      }
    } else if (create && !ReadPendingSummary(files)) {
      return leavePair();
    }
    // The current package's nodes are its elements in the current pair already: a summary
    // stored right after its package needs no search of either list.
    const bool isCurrent = *number == m_currentFileNumber && m_currentGuid == guidText &&
                           (create || m_currentPackageNode != nullptr);
    if (!isCurrent) {
      xmlNodePtr list = internal::NerbRoot(*m_packageDocument, "PackageList");
      xmlNodePtr package = list ? internal::ChildWithGuid(list, "Package", guidText, m_currentPackageNode) : nullptr;
      if (package == nullptr && !create) {
        ClearCurrentPackage();
        return E_FAIL;
      }
      m_currentGuid = guidText;
      m_currentPackageNode = package;
      m_currentSummaryNode = m_summaryRead ? CurrentSummaryNode(guidText) : nullptr;
    }
    if (create) {
      // A new package whose hash another's already has shares that package's pair of files,
      // and is listed as any new package is.
      const Lock lookup(m_lookupLock);
      if (ListGuid(guid, *number)) {
        m_indexDirty = true;
      }
    }
    return S_OK;
  }
  if (!create) {
    return E_FAIL;
  }
  const int newNumber = static_cast<int>(entries / kPackagesPerFile) + 1;
  if (newNumber != m_currentFileNumber && FAILED(SaveCurrentFiles(files, true))) {
    return E_FAIL;
  }
  if (newNumber == m_currentFileNumber && !ReadPendingSummary(files)) {
    return leavePair();
  }
  ClearCurrentPackage();
  m_currentGuid = guidText;
  {
    const Lock lookup(m_lookupLock);
    m_hashToFile.Set(hash, newNumber);
    ListGuid(guid, newNumber);
  }
  m_indexDirty = true;
  if (newNumber != m_currentFileNumber) {
    if (const HRESULT hr = moveTo(newNumber); FAILED(hr)) {
      return hr;
    }
    m_currentGuid = guidText;
    m_filesDirty = true;
  }
  if (internal::NerbRoot(*m_packageDocument, "PackageList") == nullptr) {
    m_packageDocument = internal::NewDocument(InitialDocument::EmptyPackageList);
    m_packageFile = {};
  }
  if (internal::NerbRoot(*m_summaryDocument, "PackageSummaryList") == nullptr) {
    m_summaryDocument = internal::NewDocument(InitialDocument::EmptySummaryList);
    m_summaryFile = {};
  }
  return S_OK;
}

HRESULT CatalogStore::GetPackageNodes(IPackageStore* files, const std::u16string& guid,
                                      PackageNodes& nodes, bool withSummary) {
  const Lock store(*m_storeLock);
  const std::string guidText = Utf8(guid);
  if (m_currentGuid != guidText) {
    if (TakeLaterPackage(guid, guidText, withSummary, nodes)) {
      return S_OK;
    }
    if (FAILED(LoadPackageFiles(files, guid, guidText, false))) {
      return E_FAIL;
    }
  }
  if (withSummary && !ReadPendingSummary(files)) {
    return E_FAIL;
  }
  nodes.package = NodeObject(m_packageDocument, m_currentPackageNode);
  nodes.summary = withSummary ? NodeObject(m_summaryDocument, m_currentSummaryNode) : nullptr;
  return S_OK;
}

// ---- Writing nodes ------------------------------------------------------------------------

void CatalogStore::SetPackageGuidAndTime(const std::u16string& id, const std::u16string& guid,
                                         const std::u16string& time) {
  const Lock ids(m_idLock);
  const auto stored = m_idToTime.find(id);
  // Of two packages with one ID the later modification wins; on equal times the later call.
  if (stored == m_idToTime.end() || stored->second <= time) {
    const auto guidEntry = m_idToGuid.find(id);
    if (guidEntry == m_idToGuid.end() || guidEntry->second != guid ||
        stored == m_idToTime.end() || stored->second != time) {
      m_indexDirty = true;
    }
    m_idToGuid[id] = guid;
    m_idToTime[id] = time;
  }
}

void CatalogStore::SetPackageId(const std::u16string& guid, const std::u16string& id) {
  auto& entry = m_guidToId[guid];
  if (entry != id) {
    entry = id;
    m_indexDirty = true;
  }
}

HRESULT CatalogStore::StorePackageElement(IPackageStore* files, const xmlNode* source, bool summary) {
  // The attributes are read in place: every package and summary written passes here.
  std::optional<std::string> copiedGuid;
  const std::optional<std::string_view> guid = internal::AttributeText(source, "GUID", copiedGuid);
  if (!guid) {
    return S_OK;
  }
  const std::u16string guidText = Utf16(*guid);
  if (FAILED(LoadPackageFiles(files, guidText, std::string(*guid), true))) {
    return S_OK;
  }
  m_filesDirty = true;
  schema::XmlDocument& document = summary ? *m_summaryDocument : *m_packageDocument;
  if (!summary) {
    std::optional<std::string> copiedCode;
    std::optional<std::string> copiedTime;
    const auto code = internal::AttributeText(source, "PackageCode", copiedCode);
    const auto time = internal::AttributeText(source, "ModificationTime", copiedTime);
    if (code && time) {
      SetPackageGuidAndTime(Utf16(*code), guidText, Utf16(*time));
      SetPackageId(guidText, Utf16(*code));
    }
  }
  xmlNodePtr root = internal::NerbRoot(document, summary ? "PackageSummaryList" : "PackageList");
  if (root == nullptr) {
    return E_POINTER;
  }
  xmlNodePtr& current = summary ? m_currentSummaryNode : m_currentPackageNode;
  xmlNodePtr copy = internal::CopyInto(source, document);
  if (current != nullptr) {
    internal::Detach(document, current);
  }
  xmlAddChild(root, copy);
  current = copy;
  return S_OK;
}

HRESULT CatalogStore::WriteNode(IPackageStore* files, schema::IXmlNode& node) {
  // The node's own lock first (a caller may hold it already), then the store's.
  const Lock source(node.GetLock());
  const Lock store(*m_storeLock);
  const xmlNode* element = node.GetNode();
  if (element == nullptr || element->type != XML_ELEMENT_NODE) {
    return E_INVALIDARG;
  }
  if (internal::IsNerbElement(element, "Package") || internal::IsNerbElement(element, "PackageSummary")) {
    return StorePackageElement(files, element, internal::IsNerbElement(element, "PackageSummary"));
  }
  if (internal::IsNerbElement(element, "PackageTree")) {
    m_treeDirty = true;
    xmlNodePtr root = internal::NerbRoot(*m_treeDocument, "PackageCatalog");
    if (root == nullptr) {
      return S_OK;
    }
    const Lock tree(m_treeLock);
    xmlNodePtr copy = internal::CopyInto(element, *m_treeDocument);
    if (xmlNodePtr old = internal::FirstChildNamed(root, BAD_CAST internal::kNerb, BAD_CAST "PackageTree")) {
      xmlAddPrevSibling(old, copy);
      internal::Detach(*m_treeDocument, old);
    } else {
      xmlAddChild(root, copy);
    }
    return S_OK;
  }
  const Lock main(m_mainLock);
  xmlNodePtr root = internal::NerbRoot(*m_mainDocument, "PackageCatalog");
  if (root == nullptr) {
    return E_POINTER;
  }
  m_mainDirty = true;
  xmlNodePtr copy = internal::CopyInto(element, *m_mainDocument);
  const xmlChar* ns = element->ns != nullptr ? element->ns->href : nullptr;
  if (xmlNodePtr old = internal::FirstChildNamed(root, ns, element->name)) {
    // A catalogue-level element keeps its place among its siblings.
    xmlAddPrevSibling(old, copy);
    internal::Detach(*m_mainDocument, old);
  } else {
    xmlAddChild(root, copy);
  }
  return S_OK;
}

// ---- Lookups ------------------------------------------------------------------------------

com::ComPtr<schema::IXmlNode> CatalogStore::NodeObject(const schema::XmlDocumentPtr& document,
                                                       xmlNodePtr node) {
  if (node == nullptr) {
    return nullptr;
  }
  return schema::MakeXmlNode(document, node, m_storeLock);
}

std::optional<std::u16string> CatalogStore::GuidFromId(const std::u16string& packageId) {
  const Lock ids(m_idLock);
  const auto entry = m_idToGuid.find(packageId);
  if (entry == m_idToGuid.end() || entry->second.empty()) {
    return std::nullopt;
  }
  return entry->second;
}

std::optional<std::u16string> CatalogStore::IdFromGuid(const std::u16string& guid) {
  const Lock store(*m_storeLock);
  const auto entry = m_guidToId.find(guid);
  if (entry == m_guidToId.end() || entry->second.empty()) {
    return std::nullopt;
  }
  return entry->second;
}

com::ComPtr<schema::IXmlNode> CatalogStore::GetTopNode() {
  const Lock store(*m_storeLock);
  const Lock main(m_mainLock);
  if (!m_mainDocument) {
    return nullptr;
  }
  return NodeObject(m_mainDocument, internal::NerbRoot(*m_mainDocument, "PackageCatalog"));
}

com::ComPtr<schema::IXmlNode> CatalogStore::GetTopLevelChild(const std::string& qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : qualifiedName.substr(0, colon);
  const std::string localName = colon == std::string::npos ? qualifiedName : qualifiedName.substr(colon + 1);
  // Only Nerb is bound; any other prefix names nothing the store could select.
  if (xmlValidateQName(BAD_CAST qualifiedName.c_str(), 0) != 0 || (!prefix.empty() && prefix != "Nerb")) {
    return nullptr;
  }
  const xmlChar* ns = prefix.empty() ? nullptr : BAD_CAST internal::kNerb;
  const Lock store(*m_storeLock);
  const bool tree = qualifiedName == "Nerb:PackageTree";
  const Lock documentLock(tree ? m_treeLock : m_mainLock);
  const schema::XmlDocumentPtr& document = tree ? m_treeDocument : m_mainDocument;
  if (!document) {
    return nullptr;
  }
  xmlNodePtr root = internal::NerbRoot(*document, "PackageCatalog");
  if (root == nullptr) {
    return nullptr;
  }
  return NodeObject(document, internal::FirstChildNamed(root, ns, BAD_CAST localName.c_str()));
}

bool CatalogStore::IsDirty() {
  const Lock store(*m_storeLock);
  return m_mainDirty || m_indexDirty || m_filesDirty || !m_pendingPaths.empty();
}

bool CatalogStore::PackageAt(std::size_t index,
                             const std::function<void(std::u16string_view guid, std::u16string_view packageId)>& take) {
  const Lock store(*m_storeLock);
  if (index >= m_guidList.size()) {
    return false;
  }
  const std::u16string& guid = m_guidList[index];
  const auto entry = m_guidToId.find(guid);
  take(guid, entry == m_guidToId.end() ? std::u16string_view() : std::u16string_view(entry->second));
  return true;
}

std::optional<std::int32_t> CatalogStore::FileNumberOf(const std::u16string& guid) {
  const std::int32_t hash = HashGuidText(guid);
  const Lock lookup(m_lookupLock);
  return m_hashToFile.Find(hash);
}

bool CatalogStore::PackageExists(const std::u16string& guid) {
  const std::int32_t hash = HashGuidText(guid);
  const Lock lookup(m_lookupLock);
  const std::optional<std::int32_t> number = m_hashToFile.Find(hash);
  return number && *number >= 0 && m_listedGuids.contains(guid);
}

void CatalogStore::ReadGuidList(const std::function<void(const std::vector<std::u16string>& guids)>& take) {
  const Lock store(*m_storeLock);
  take(m_guidList);
}

std::size_t CatalogStore::PackageCount() {
  const Lock lookup(m_lookupLock);
  return m_guidList.size();
}

} // namespace catalog
