#pragma once
// The catalogue store shared by every CatalogParser of the process: the main, tree and current
// package and summary documents, the maps between package IDs, GUIDs, times and file numbers,
// the listing order, and the dirty flags, under five re-entrant locks that are always taken in
// this order: store, main, tree, lookup, ID.
//
// Files are read and written through the calling instance's package store (XML files) and
// directly (index files, through a temporary file that is renamed).

#include "content/catalog/IndexFiles.h"
#include "content/catalog/internal/FileNumberLookup.h"
#include "content/catalog/internal/PairReadAhead.h"
#include "content/schema/IXmlNode.h"
#include "content/store/IPackageStore.h"
#include "platform/registry/FileIo.h"
#include "platform/storage/core/PendingFileCore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace store {
class DataFileBatch;
}

namespace catalog {

/// What a caller gets back for a package: its elements in the current pair (either may be null).
struct PackageNodes {
  com::ComPtr<schema::IXmlNode> package;
  com::ComPtr<schema::IXmlNode> summary;
};

class CatalogStore {
public:
  /// The one store of this module. [any thread]
  static CatalogStore& Instance();

  /// A new instance joins the store; the first one sets it up in the package configuration
  /// folder and loads it. Throws (std::bad_alloc, schema::DomError) when the first load
  /// fails; the instance does not count then and the next one tries again.
  void Attach(IPackageStore* files);
  /// An instance leaves; when the last one leaves, the store forgets everything it holds
  /// (unflushed changes are lost) and the next instance loads it again.
  void Detach();

  /// Writes every dirty document and index file; the first failure, the flags of what failed
  /// kept set.
  HRESULT FlushFileChanges(IPackageStore* files);
  /// Stores a deep copy of `node` where it belongs (see IListreader::WriteNode).
  HRESULT WriteNode(IPackageStore* files, schema::IXmlNode& node);
  /// Makes `guid` the current package, entering it when `create` (see IListreader).
  HRESULT LoadPackageFiles(IPackageStore* files, const std::u16string& guid, bool create);
  /// The current package's nodes after making `guid` current; E_FAIL when that fails. The
  /// summary (and its file) only `withSummary`; without, `nodes.summary` is null.
  HRESULT GetPackageNodes(IPackageStore* files, const std::u16string& guid, PackageNodes& nodes,
                          bool withSummary);

  std::optional<std::u16string> GuidFromId(const std::u16string& packageId);
  std::optional<std::u16string> IdFromGuid(const std::u16string& guid);
  /// The root of the main document, or null.
  com::ComPtr<schema::IXmlNode> GetTopNode();
  /// The first catalogue-level child named `qualifiedName` (prefix Nerb or none), or null;
  /// "Nerb:PackageTree" comes from the tree document.
  com::ComPtr<schema::IXmlNode> GetTopLevelChild(const std::string& qualifiedName);
  bool IsDirty();
  /// Hands the GUID and ID at `index` of the listing order to `take`, under the store lock and
  /// without copying them; false past the end. `take` must not call back into the store.
  bool PackageAt(std::size_t index, const std::function<void(std::u16string_view guid, std::u16string_view packageId)>& take);
  /// The file number of the GUID's hash, or none.
  std::optional<std::int32_t> FileNumberOf(const std::u16string& guid);
  /// Whether the store holds the package: its GUID is listed and its hash has a file number.
  /// Another GUID of the same hash does not count.
  bool PackageExists(const std::u16string& guid);
  /// Hands every GUID in listing order to `take`, under the store lock, without copies.
  void ReadGuidList(const std::function<void(const std::vector<std::u16string>& guids)>& take);
  std::size_t PackageCount();

private:
  CatalogStore();

  enum class FileRead { Loaded, Fresh, Unreadable };

  /// A pair of files as read: its documents and the identities of the files they were read
  /// from (none, `exists` false, for a file that was not read whole or is still to be read).
  struct PairState {
    int number = -1;
    schema::XmlDocumentPtr packageDocument;
    schema::XmlDocumentPtr summaryDocument;
    bool summaryRead = true;
    registry::FileIdentity packageFile;
    registry::FileIdentity summaryFile;
  };

  /// Copies of packages of a pair that was left, in documents of their own (see
  /// KeepPackagesListedAfter).
  struct LaterPackages {
    PairState copies;          ///< the pair's number and file identities, and the copies
    std::size_t remaining = 0; ///< copies not handed out yet; the entry goes at none
    std::uint64_t age = 0;     ///< when it was kept; the oldest goes first
  };

  void LoadStore(IPackageStore* files);
  void LoadTree(IPackageStore* files);
  void ImportCatalogFile(IPackageStore* files);
  HRESULT RebuildIndexes(IPackageStore* files);
  /// Reads the three index files; false when the ID or lookup maps came out empty (a file
  /// missing, unreadable or broken), so that they must be rebuilt.
  bool ReadIndexes();
  void BuildGuidList();
  /// Appends `guid`, whose hash has file `number` (-1: none), to the listing unless it is
  /// listed already; whether it was appended. [lookup lock held]
  bool ListGuid(const std::u16string& guid, std::int32_t number);
  void ResetSharedStore();
  /// Writes the current pair when it changed. When it is being left (`leaving`), its documents
  /// go to the package store's batch whole where they can (see HandOverCurrentPair).
  HRESULT SaveCurrentFiles(IPackageStore* files, bool leaving);
  /// Hands the current pair's documents to the package store's batch, which makes their text,
  /// writes them and lets them go on its writer threads; the pair keeps empty documents until
  /// it is left. S_FALSE, the pair untouched, when the store cannot: `files` offers no batch, or
  /// something beside the store holds a document.
  HRESULT HandOverCurrentPair(IPackageStore* files, const std::string& packagePath, const std::string& summaryPath);
  HRESULT SaveDocument(IPackageStore* files, const schema::XmlDocument& document,
                       const std::string& path);
  /// Writes `stream` as the file at `path`: pending in the package store's batch where it has
  /// one (see m_pendingWrites), else at once.
  HRESULT SaveStream(IPackageStore* files, const std::string& path, IStream* stream);
  /// The batch files are written pending into (see m_pendingWrites) with room for `count` more:
  /// past the limit the pending ones go in place first. S_OK; S_FALSE, `batch` null, when
  /// `files` offers none; or the failure of that publication.
  HRESULT PendingBatch(IPackageStore* files, std::size_t count, com::ComPtr<IDataFileBatch>& batch);
  /// Notes `path` pending in `batch`.
  void NotePending(const com::ComPtr<IDataFileBatch>& batch, const std::string& path);
  /// Puts every pending file in place; S_OK, or the failure, which leaves them pending.
  HRESULT PublishPendingFiles();
  /// Publishes the pending files first when `path` is one of them, so that it reads as it was
  /// written; false when that fails (the file must not be read then: what it read would be
  /// older than what waits to replace it).
  bool PublishIfPending(const std::string& path);
  /// Writes the three index files into `batch`, pending until it is published.
  HRESULT WriteIndexes(store::DataFileBatch& batch);
  /// Reads the XML file at `path` into `document`: Loaded, or Fresh (`document` the initial
  /// document `fresh`) when it is missing or does not parse, or Unreadable (`document` left
  /// empty) when it exists but cannot be read.
  FileRead ReadXmlFile(IPackageStore* files, const std::string& path, int fresh,
                       schema::XmlDocumentPtr& document);
  /// Makes the files of `number` the current pair: reads the package file, and the summary
  /// file too `withSummary` (else it waits for ReadPendingSummary); false when one that is
  /// read exists but cannot be read.
  bool ReadCurrentPair(IPackageStore* files, int number, bool withSummary);
  /// Leaves the current pair for the pair of `number`: a pair kept from before when it is
  /// that one and its files are unchanged since they were read, else read as ReadCurrentPair
  /// does. The pair left is kept when `leftClean` (it held nothing unwritten) and its files
  /// were read whole. A walk that returns to a pair it just left, as it does after a package
  /// whose GUID hash another package had first, reads no file then.
  bool MoveToPair(IPackageStore* files, int number, bool withSummary, bool leftClean,
                  const std::u16string& asked);
  /// Whether the current pair can be kept when it is left: it holds nothing unwritten
  /// (`leftClean`) and its files were read whole.
  bool CanKeepCurrentPair(bool leftClean) const;
  /// Leaves the current pair, kept whole when CanKeepCurrentPair; no pair is current after it.
  void LeaveCurrentPair(bool leftClean);
  /// Keeps copies of the packages of the current pair, which is being left for the pair of
  /// `asked`, that are listed after `asked` (with their summaries when the summary file was
  /// read), when `asked` is listed after the current package. A walk in listing order comes
  /// back for each of them once: a package whose GUID hash another package had first lives
  /// in that package's pair, among packages listed long before it.
  void KeepPackagesListedAfter(const std::u16string& asked);
  /// Hands out the copies of `guid` kept from a pair that is not the current one, when its
  /// files are unchanged since they were read and the current pair holds no change; the
  /// current pair is left and none is current. False when there are none (a summary asked for
  /// that was not kept counts so).
  bool TakeLaterPackage(const std::u16string& guid, const std::string& guidText, bool withSummary,
                        PackageNodes& nodes);
  /// LoadPackageFiles with the GUID's UTF-8 text, as the documents hold it, converted once by
  /// the caller.
  HRESULT LoadPackageFiles(IPackageStore* files, const std::u16string& guid, const std::string& guidText,
                           bool create);
  /// Whether the files of `pair` are as they were when it was read.
  bool IsOnDisk(const PairState& pair) const;
  /// Starts reading pair `number` ahead, when its package file exists and the pair is neither
  /// kept nor read ahead already; hands the documents of the pairs let go since the last read
  /// ahead began to the read, to be freed there.
  void ReadAhead(IPackageStore* files, int number);
  /// Reads the current pair's summary file unless it was read already, and finds the current
  /// package's summary in it; false when it exists but cannot be read.
  bool ReadPendingSummary(IPackageStore* files);
  /// The current summary document's PackageSummary of `guid` (UTF-8), or null; searched from
  /// the one after the current package's summary.
  xmlNodePtr CurrentSummaryNode(const std::string& guid) const;
  void SetPackageGuidAndTime(const std::u16string& id, const std::u16string& guid,
                             const std::u16string& time);
  void SetPackageId(const std::u16string& guid, const std::u16string& id);
  void ClearCurrentPackage();
  com::ComPtr<schema::IXmlNode> NodeObject(const schema::XmlDocumentPtr& document, xmlNodePtr node);
  HRESULT StorePackageElement(IPackageStore* files, const xmlNode* source, bool summary);

  // The locks, in the order in which they are taken. The store lock is shared with the node
  // objects handed out, which callers hold while they read or change a live node.
  schema::NodeLock m_storeLock;
  std::recursive_mutex m_mainLock;
  std::recursive_mutex m_treeLock;
  std::recursive_mutex m_lookupLock;
  std::recursive_mutex m_idLock;

  int m_instanceCount = 0; ///< changed under the store lock
  std::string m_folder;
  std::string m_basePath;
  /// While the store is loaded, its files' temporaries that killed saves left are swept once,
  /// so that a save need not look through the folder of every pair's files.
  std::optional<storage::core::SweptFamily> m_sweptFiles;
  schema::XmlDocumentPtr m_mainDocument;
  schema::XmlDocumentPtr m_treeDocument;
  schema::XmlDocumentPtr m_packageDocument;
  schema::XmlDocumentPtr m_summaryDocument;
  int m_currentFileNumber = -1;
  registry::FileIdentity m_packageFile; ///< of the current package file, as read
  registry::FileIdentity m_summaryFile; ///< of the current summary file, as read
  /// The pairs left last, the latest first, kept while their files are unchanged (see
  /// MoveToPair).
  std::vector<PairState> m_keptPairs;
  /// The pairs after the one a walk forward moved to, read on threads of their own: a walk in
  /// listing order takes them next.
  internal::PairReadAhead m_readAhead;
  /// Documents of pairs no longer kept, freed on the next read ahead's thread.
  std::vector<schema::XmlDocumentPtr> m_released;
  /// False while the current pair's summary file waits to be read: a walk that reads only
  /// package elements parses only the package files.
  bool m_summaryRead = true;
  std::optional<std::string> m_currentGuid; ///< UTF-8, as the documents hold it
  /// Nodes of the current documents or null, never left behind by a document they were in.
  xmlNodePtr m_currentPackageNode = nullptr;
  xmlNodePtr m_currentSummaryNode = nullptr;
  StringMap m_idToGuid;
  StringMap m_guidToId;
  StringMap m_idToTime;
  internal::FileNumberLookup m_hashToFile;
  std::vector<std::u16string> m_guidList; ///< appended to under the lookup lock as well
  /// The GUIDs of m_guidList with their places in it, for lookups; changed with it. Packages
  /// whose hashes collide share a file number, so the lookup map alone cannot tell whether a
  /// GUID is held.
  std::unordered_map<std::u16string, std::size_t> m_listedGuids;
  /// By file number, the last place in m_guidList of a GUID whose hash had that number when it
  /// was listed or stored: a pair left holds no package listed after it that a walk comes back
  /// for (see KeepPackagesListedAfter). Changed with m_listedGuids.
  std::unordered_map<std::int32_t, std::size_t> m_lastListedOfFile;
  /// Copies kept from pairs left, by file number, at most kLaterPackagesLimit in all.
  std::map<int, LaterPackages> m_laterPackages;
  std::size_t m_laterPackageCount = 0;
  std::uint64_t m_laterAge = 0;
  /// The package store batch that holds the files written since the last publication, and
  /// their paths. Files of the pairs left go there as they are left, and the flush publishes
  /// them all with its own, so that a set-up of many pairs waits for the disk once per batch;
  /// a file is published before it is read again.
  com::ComPtr<IDataFileBatch> m_pendingWrites;
  std::unordered_set<std::string> m_pendingPaths;
  bool m_loaded = false;
  bool m_mainDirty = false;
  bool m_treeDirty = false;
  bool m_filesDirty = false;
  bool m_indexDirty = false;
};

} // namespace catalog
