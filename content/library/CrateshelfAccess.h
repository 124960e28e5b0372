#pragma once
// The package library object, one per process: the index engine with its worker thread, the
// package object cache, named queries, observers and notifyee windows, the notifications of
// catalogue merges, downloads, installs, purchases and plays, and the populator that fills
// package objects. Methods check their arguments and answer E_FAIL once Cleanup ran (for every
// client: the object is shared). [any thread]
//
// Locks, never two of them at once except where noted: the parts lock (the parts Cleanup
// drops; held only to copy the pointer), the cache lock, the query lock (held while a query
// runs; the engine's and the sections' locks are taken inside), the observer lock (held while
// observers are called), the change lock (NotifyUpdateComplete holds it while it reports, so
// inside it the observer lock), and the bookkeeping lock around the one-thread bookkeeping
// access and its layout parser.

#include "content/catalog/IListreader.h"
#include "content/library/CLibraryIndexEngine.h"
#include "content/library/CListreaderProxy.h"
#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ICrateshelfObserver.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/IStringList.h"
#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CPackageLayoutParser.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComObject.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace library {

/// The observer change types.
enum ChangeType : LONG {
  kChangeCatalogMerged = 1,
  kChangePackageInstalled = 2,
  kChangePackagePurchased = 4,
  kChangePackagePlayed = 8,
};

/// The marker GetUninstalledPackageURL answers.
inline constexpr char16_t kUninstalledMarker[] = u"(uninstalled)";

class CrateshelfAccess final : public com::ComObject<ICrateshelfAccess, ILibraryPackagePopulator> {
 public:
  /// Over the system's catalogue store ("Listreader.CatalogParser") and package store; either
  /// may be missing, and the methods that need it fail later.
  CrateshelfAccess();
  /// Over the given stores (null: none); loads the index files.
  CrateshelfAccess(com::ComPtr<IListreader> catalogue, com::ComPtr<IPackageStore> store);
  /// Runs Cleanup when no client did.
  ~CrateshelfAccess() override;

  /// The engine while the object is ready (tests watch its passes); null after Cleanup.
  std::shared_ptr<CLibraryIndexEngine> Engine() const;

  // ICrateshelfAccess: lifecycle, updates, notifications and observers.
  HRESULT Cleanup() override;
  HRESULT Update() override;
  HRESULT UpdateSynchronous() override;
  HRESULT NotifyUpdateComplete() override;
  HRESULT SuspendUpdates(LONG suspendUpdates) override;
  HRESULT AddNotifyee(sys::HWND window) override;
  HRESULT RemoveNotifyee(sys::HWND window) override;
  /// `statusReporter` is VT_BYREF with the address of a CStatusReporter.
  HRESULT AssignStatusReporter(VARIANT statusReporter) override;
  HRESULT IsUpdating(LONG* isUpdating) override;
  HRESULT RegisterCrateshelfObserver(ICrateshelfObserver* observer, LONG changeTypeMask) override;
  HRESULT DeregisterCrateshelfObserver(ICrateshelfObserver* observer) override;
  HRESULT NotifyPackagePlayed(ILibraryPackage* libraryPackage) override;
  HRESULT NotifyPackageAddedToCatalog(BSTR guid) override;
  HRESULT NotifyPackageInstalled(BSTR guid) override;
  HRESULT NotifyPackagePurchased(BSTR guid) override;
  HRESULT NotifyCatalogMergeBegin() override;
  HRESULT NotifyCatalogMergeEnd() override;
  HRESULT NotifyDownloadSessionBegin() override;
  HRESULT NotifyDownloadSessionEnd() override;
  HRESULT GetMostRecentlyUsedSongPackages(IPackageResultList** resultList) override;
  HRESULT GetMostRecentlyUsedBookPackages(IPackageResultList** resultList) override;

  // ICrateshelfAccess: queries (CrateshelfQueries.cpp).
  HRESULT PackageExists(BSTR guid, LONG* exists) override;
  HRESULT IsInstalled(BSTR guid, LONG* isInstalled) override;
  HRESULT GetGuidFromPackageCode(BSTR packageCode, BSTR* guid) override;
  HRESULT GetPackageCodeFromGuid(BSTR guid, BSTR* packageCode) override;
  HRESULT GuidFromUrl(BSTR url, BSTR* guid) override;
  HRESULT GetUninstalledPackageURL(BSTR* url) override;
  HRESULT GetSummaryString(BSTR guid, BSTR* summary) override;
  HRESULT RegisterHandle(BSTR handle) override;
  HRESULT SetFilterKeywordList(BSTR handle, IStringList* keywords) override;
  HRESULT ClearFilterKeywordList(BSTR handle) override;
  HRESULT AddFilterKeyword(BSTR handle, BSTR keyword) override;
  HRESULT GetQueryPackages(BSTR handle, IPackageResultList** resultList) override;
  HRESULT GetQueryGroups(BSTR handle, IGroupResultList** resultList) override;
  HRESULT GetPackagesMatchingKeywordList(LONG all, LONG sortOrder, LONG ascending, LONG sheets,
                                         LONG books, IStringList* keywords,
                                         IPackageResultList** resultList) override;
  HRESULT SetQueryFilterFlags(BSTR handle, LONG flags) override;
  HRESULT SetQuerySortOrder(BSTR handle, LONG sortOrder, LONG ascending) override;
  HRESULT SetQueryContentType(BSTR handle, LONG sheets, LONG books) override;
  HRESULT SetGroupSongsBy(BSTR handle, LONG groupSongsBy) override;
  HRESULT GetClassificationCount(LONG* count) override;
  HRESULT GetClassificationAt(LONG index, BSTR* classification) override;
  HRESULT IsValidClassificationKeyword(BSTR keyword, LONG* found) override;
  HRESULT SetActiveClassificationKeyword(BSTR keyword, LONG* found) override;
  HRESULT GetActiveClassificationCode(BSTR* code) override;
  HRESULT GetActiveClassificationKeywordCount(LONG* count) override;
  HRESULT GetActiveClassificationKeywordAt(LONG index, BSTR* keyword, IKeyword** keywordObject) override;
  HRESULT UpdateActiveClassificationKeyword(BSTR keyword, IKeyword* keywordObject) override;
  HRESULT ActiveClassificationLookupKeyword(BSTR keyword, IKeyword** keywordObject,
                                            LONG* found) override;
  HRESULT GetGroupAt(LONG index, BSTR* group) override;
  HRESULT GetGroupCount(LONG* count) override;
  HRESULT GetKeywordList(IStringList** keywords) override;
  HRESULT GetKeywordCount(LONG* count) override;
  HRESULT GetArtists(BSTR guid, IStringList** artists) override;
  HRESULT IsBook(BSTR guid, LONG* isBook) override;
  HRESULT IsPD(BSTR guid, LONG* isPublicDomain) override;

  // ICrateshelfAccess: package objects and book lookups (CrateshelfPopulator.cpp).
  HRESULT HintToObtainPackages(IStringList* guids) override;
  HRESULT GetLibraryPackage(BSTR guid, ILibraryPackage** libraryPackage) override;
  HRESULT GetFirstPageURL(BSTR guid, BSTR* url) override;
  HRESULT GetServerURL(BSTR lookup, BSTR* url) override;
  HRESULT GetBookInfo(BSTR guid, BSTR* bookTitle, BSTR* chapter) override;
  HRESULT GetBookTitle(BSTR guid, BSTR* bookTitle) override;

  // ILibraryPackagePopulator (CrateshelfPopulator.cpp).
  HRESULT PopulatePurchasedStatus(ILibraryPackage* package) override;
  HRESULT PopulateBookInfo(ILibraryPackage* package) override;
  HRESULT PopulatePackageInfo(ILibraryPackage* package) override;
  HRESULT PopulateNerbProperty(ILibraryPackage* package, BSTR property) override;
  HRESULT PopulatePrice(ILibraryPackage* package) override;

 private:
  /// What Cleanup ends; shared so that a call running on another thread keeps what it uses.
  struct Parts {
    Parts(com::ComPtr<IListreader> catalogue, com::ComPtr<IPackageStore> store);
    CListreaderProxy catalogue;
    std::recursive_mutex bookkeepingLock;
    navigation::CPackageAccess bookkeeping;
    navigation::CPackageLayoutParser layoutParser;
    std::shared_ptr<CLibraryIndexEngine> engine;
  };

  /// A named query's settings.
  struct QueryState {
    com::ComPtr<IStringList> keywords;
    LONG sortOrder = 0;
    LONG groupSongsBy = 0;
    LONG filterFlags = 15;
    bool ascending = true;
    bool sheets = true;
    bool books = true;
  };

  /// The parts while ready, else null.
  std::shared_ptr<Parts> Ready() const;
  void QueueChange(LONG changeType);
  void ReportChange(LONG changeType);
  /// Refreshes the cached object of the GUID, if any.
  void RefreshCachedPackage(const std::u16string& guid);

  // Query helpers (CrateshelfQueries.cpp).
  QueryState* FindQuery(BSTR handle);
  void DropGroupCache(const std::u16string& handle);
  /// Runs `change` on the query of `handle` under the query lock and drops its cached groups;
  /// `missing` for an unknown handle, E_FAIL when not ready.
  template <class Change>
  HRESULT ChangeQuery(BSTR handle, HRESULT missing, Change&& change);
  HRESULT ListPackages(Parts& parts, LONG flags, LONG sortOrder, bool ascending, bool sheets,
                       bool books, IPackageResultList** resultList);
  bool IsSuperseded(Parts& parts, const std::u16string& guid);
  bool PassesFilter(Parts& parts, const std::u16string& guid, LONG flags);
  bool InstalledAnswer(Parts& parts, const std::u16string& guid, LONG& installed);

  // Populator helpers (CrateshelfPopulator.cpp).
  /// Whether the installed configuration of the package says "Purchased"; S_OK also for no.
  HRESULT PurchaseTest(Parts& parts, const std::u16string& guid, bool& purchased);
  HRESULT FindBookInfo(Parts& parts, const std::u16string& guid, std::u16string& title,
                       std::u16string& chapter);
  std::u16string ServerUrlFor(Parts& parts, const std::string& code, const std::u16string& packageCode);
  /// Reads a text from the bookkeeping access (under its lock) for `key` and hands it out;
  /// the read's result, or E_OUTOFMEMORY. E_FAIL when not ready or for a null output.
  using BookkeepingRead = HRESULT (*)(Parts& parts, const std::string& key, std::string& text);
  HRESULT HandOutBookkeepingText(BSTR key, BSTR* out, BookkeepingRead read);

  mutable std::mutex m_partsLock;
  std::shared_ptr<Parts> m_parts;
  std::mutex m_cleanupLock;

  std::mutex m_cacheLock;
  std::map<std::u16string, com::ComPtr<ILibraryPackage>> m_packages;

  std::recursive_mutex m_queryLock;
  std::map<std::u16string, QueryState> m_queries;
  std::map<std::u16string, com::ComPtr<IGroupResultList>> m_groupCache;
  std::u16string m_activeClassification;
  bool m_hasActiveClassification = false;

  std::mutex m_observerLock;
  std::map<ICrateshelfObserver*, LONG> m_observers;

  std::mutex m_changeLock;
  std::vector<LONG> m_pendingChanges;

  std::atomic<bool> m_downloadSession{false};
  std::atomic<bool> m_installedInSession{false};
  std::atomic<bool> m_purchasedInSession{false};
  std::atomic<bool> m_updateWanted{false};
  std::atomic<bool> m_updatesSuspended{false};
};

/// The creator of the coclass Crateshelf in the module's class table: every creation gets the
/// process's one library object, made over the system's stores on the first request and kept
/// until the process ends, when Cleanup runs before it is released. Once a client ended it
/// with Cleanup, the next creation makes a new one. CLASS_E_NOAGGREGATION comes from the class
/// factory. [any thread]
HRESULT CreateSharedCrateshelf(REFIID iid, void** object) noexcept;
/// Makes `access` the process's library object (null: the next creation makes the system's).
/// For hosts and tests that bring their own stores. [any thread]
void SetSharedCrateshelf(com::ComPtr<CrateshelfAccess> access);

} // namespace library
