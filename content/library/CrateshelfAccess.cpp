/*
 * Runs the life cycle of the process's shared library object and passes update requests and
 * notifications between clients, the index engine and observers. Methods that need the parts take
 * their own shared copy through Ready, so Cleanup can detach them while calls are still running.
 * Installs, purchases and merges are queued as changes and ask for an update; when the engine's
 * pass is complete, NotifyUpdateComplete either starts another pass that was wanted meanwhile or
 * reports the queue to the observers. During a download session installs and purchases only set
 * flags, which the session's end turns into queued changes.
 */
#include "content/library/CrateshelfAccess.h"

#include "content/library/CUrlTitleIndex.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/store/CSecurityOb.h"
#include "platform/com/Border.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "shared/settings/CContentUsageList.h"

namespace library {

namespace {

// An unregistered name or a failed creation gives a null pointer instead of an error, and
// construction goes on with it. COM must already be initialised on the calling thread.
com::ComPtr<IListreader> SystemCatalogue() {
  com::ComPtr<IListreader> catalogue;
  CLSID clsid{};
  if (SUCCEEDED(CLSIDFromProgID(L"Listreader.CatalogParser", &clsid))) {
    CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IListreader, catalogue.PutVoid());
  }
  return catalogue;
}

com::ComPtr<IPackageStore> SystemPackageStore() {
  com::ComPtr<IPackageStore> store;
  CoCreateInstance(store::kClsidSecurityOb, nullptr, CLSCTX_ALL, IID_IPackageStore,
                   store.PutVoid());
  return store;
}

/// The process's one library object while it lives. The package objects in its cache hold it as their
/// populator, so releasing it alone would not end it: at the end of the process the holder
/// runs Cleanup first, which stops the worker thread and empties the cache.
struct SharedHolder {
  ~SharedHolder() {
    if (access) {
      access->Cleanup();
    }
  }
  com::ComPtr<CrateshelfAccess> access;
};

// Held while g_shared.access is tested, replaced or created; only the holder's destructor works
// without it.
std::mutex g_sharedLock;
SharedHolder g_shared;

} // namespace

CrateshelfAccess::Parts::Parts(com::ComPtr<IListreader> catalogueStore,
                               com::ComPtr<IPackageStore> store)
    : catalogue(catalogueStore), bookkeeping(catalogueStore),
      engine(std::make_shared<CLibraryIndexEngine>(catalogueStore, store)) {
  bookkeeping.SetPackageStore(store.Get());
  // The parser gets the address of a sibling member. Bookkeeping is declared before the parser, so
  // it is destroyed after it; keep that order.
  layoutParser.SetPackageAccess(&bookkeeping);
}

CrateshelfAccess::CrateshelfAccess() : CrateshelfAccess(SystemCatalogue(), SystemPackageStore()) {}

CrateshelfAccess::CrateshelfAccess(com::ComPtr<IListreader> catalogue,
                                   com::ComPtr<IPackageStore> store)
    : m_parts(std::make_shared<Parts>(std::move(catalogue), std::move(store))) {
  // Published before Load, so that code asking for the shared table while the index files are read
  // finds this one.
  SetSharedUrlTitleTable(&m_parts->engine->UrlTitles());
  m_parts->engine->Load();
}

CrateshelfAccess::~CrateshelfAccess() { Cleanup(); }

// Callers keep the returned copy for their whole call: a Cleanup on another thread then only drops
// one reference, and the parts live until the last caller returns.
std::shared_ptr<CrateshelfAccess::Parts> CrateshelfAccess::Ready() const {
  std::lock_guard lock(m_partsLock);
  return m_parts;
}

std::shared_ptr<CLibraryIndexEngine> CrateshelfAccess::Engine() const {
  const std::shared_ptr<Parts> parts = Ready();
  return parts ? parts->engine : nullptr;
}

HRESULT CrateshelfAccess::Cleanup() {
  // Makes a second concurrent caller wait, so that it returns only after the first one has
  // finished the teardown.
  std::lock_guard cleanup(m_cleanupLock);
  std::shared_ptr<Parts> parts;
  {
    std::lock_guard lock(m_partsLock);
    // From here on Ready answers null. The swap lets go of the parts lock before the thread is
    // stopped, so a worker that calls Ready while it ends is not blocked.
    parts.swap(m_parts);
  }
  if (parts) {
    // The thread ends first (a running pass stops unsaved); calls still running on other
    // threads keep the parts until they return.
    parts->engine->StopThread();
    // A newer library object may have published its own table meanwhile, and that one must stay.
    if (SharedUrlTitleTable() == &parts->engine->UrlTitles()) {
      SetSharedUrlTitleTable(nullptr);
    }
    parts->catalogue.Release();
  }
  // Swapped into a local so that the package references are dropped after the cache lock is let
  // go; releasing a package under it could lead back to the same lock.
  std::map<std::u16string, com::ComPtr<ILibraryPackage>> packages;
  {
    std::lock_guard lock(m_cacheLock);
    packages.swap(m_packages);
  }
  {
    std::lock_guard lock(m_observerLock);
    m_observers.clear();
  }
  std::lock_guard lock(m_queryLock);
  m_queries.clear();
  m_groupCache.clear();
  m_hasActiveClassification = false;
  return S_OK;
}

// While updates are suspended a request is answered S_FALSE and not remembered. During a running
// pass it is remembered in a flag, so five requests in one pass lead to one further pass.
HRESULT CrateshelfAccess::Update() {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  if (m_updatesSuspended) {
    return S_FALSE;
  }
  if (parts->engine->IsBusy()) {
    m_updateWanted = true;
  } else {
    parts->engine->RequestUpdate();
  }
  return S_OK;
}

// Runs the pass on the calling thread and returns when it ends. Neither the suspended flag nor a
// busy engine is looked at here.
HRESULT CrateshelfAccess::UpdateSynchronous() {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] { parts->engine->RunUpdatePass(); });
}

HRESULT CrateshelfAccess::NotifyUpdateComplete() {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  // Reads and clears the wish in one step. The queued changes stay where they are, so observers
  // hear of them only after the following pass: an install during a pass is reported when the
  // second pass completes.
  if (m_updateWanted.exchange(false)) {
    parts->engine->RequestUpdate();
    return S_OK;
  }
  // Held across the observer calls and not recursive, so an observer must not queue a change from
  // inside its callback.
  std::lock_guard lock(m_changeLock);
  for (LONG change : m_pendingChanges) {
    ReportChange(change);
  }
  m_pendingChanges.clear();
  return S_OK;
}

HRESULT CrateshelfAccess::SuspendUpdates(LONG suspendUpdates) {
  // Lifting the suspension starts no update by itself; the next request does.
  m_updatesSuspended = suspendUpdates != 0;
  return S_OK;
}

HRESULT CrateshelfAccess::AddNotifyee(sys::HWND window) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  parts->engine->AddNotifyee(window);
  return S_OK;
}

HRESULT CrateshelfAccess::RemoveNotifyee(sys::HWND window) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  parts->engine->RemoveNotifyee(window);
  return S_OK;
}

HRESULT CrateshelfAccess::AssignStatusReporter(VARIANT statusReporter) {
  const std::shared_ptr<Parts> parts = Ready();
  // A null address is refused too, so a reporter can be replaced through this method but not
  // removed.
  if (!parts || statusReporter.vt != VT_BYREF || statusReporter.byref == nullptr) {
    return E_FAIL;
  }
  parts->engine->SetStatusReporter(static_cast<CStatusReporter*>(statusReporter.byref));
  return S_OK;
}

HRESULT CrateshelfAccess::IsUpdating(LONG* isUpdating) {
  if (isUpdating == nullptr) {
    return E_POINTER;
  }
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  *isUpdating = parts->engine->IsBusy() ? TRUE : FALSE;
  return S_OK;
}

HRESULT CrateshelfAccess::RegisterCrateshelfObserver(ICrateshelfObserver* observer,
                                                     LONG changeTypeMask) {
  if (!Ready()) {
    return E_FAIL;
  }
  // The mask is a sum of change types: 10 listens for installs (2) and plays (8).
  if (observer == nullptr || changeTypeMask >= 32) {
    return E_INVALIDARG;
  }
  std::lock_guard lock(m_observerLock);
  // Registering again replaces the earlier mask. The map holds a plain pointer without a
  // reference, so an observer has to deregister before it goes away.
  m_observers[observer] = changeTypeMask;
  return S_OK;
}

HRESULT CrateshelfAccess::DeregisterCrateshelfObserver(ICrateshelfObserver* observer) {
  if (!Ready()) {
    return E_FAIL;
  }
  std::lock_guard lock(m_observerLock);
  // Waits for the lock that ReportChange holds while calling, so after the return no report
  // reaches this observer. For the same reason it must not be called from inside a report.
  return m_observers.erase(observer) == 1 ? S_OK : E_INVALIDARG;
}

void CrateshelfAccess::ReportChange(LONG changeType) {
  if (!Ready()) {
    return;
  }
  std::lock_guard lock(m_observerLock);
  for (const auto& [observer, mask] : m_observers) {
    // With mask 10, change 8 gives 10 & 8 = 8 and the observer is called; change 4 gives 0 and it
    // is passed over.
    if ((mask & changeType) != 0) {
      // Holds a reference for the length of the call, so the observer cannot vanish while it runs.
      com::ComPtr<ICrateshelfObserver> held(observer);
      held->ReportChange(changeType);
    }
  }
}

void CrateshelfAccess::QueueChange(LONG changeType) {
  std::lock_guard lock(m_changeLock);
  m_pendingChanges.push_back(changeType);
}

void CrateshelfAccess::RefreshCachedPackage(const std::u16string& guid) {
  // Stays null for a GUID that is not cached and also for one cached as unknown to the catalogue.
  com::ComPtr<ILibraryPackage> package;
  {
    std::lock_guard lock(m_cacheLock);
    const auto found = m_packages.find(guid);
    if (found != m_packages.end()) {
      package = found->second;
    }
  }
  // Filled again outside the cache lock: population calls back into this object.
  if (package) {
    package->RefreshPropertyCache();
  }
}

HRESULT CrateshelfAccess::NotifyPackagePlayed(ILibraryPackage* libraryPackage) {
  if (!Ready()) {
    return E_FAIL;
  }
  if (libraryPackage == nullptr) {
    return E_POINTER;
  }
  OwnedBstr guid;
  LONG purchased = 0;
  LONG publicDomain = 0;
  LONG song = 0;
  LONG book = 0;
  if (FAILED(libraryPackage->GetGUID(guid.Put())) ||
      FAILED(libraryPackage->IsPurchased(&purchased)) ||
      FAILED(libraryPackage->IsPublicDomain(&publicDomain)) ||
      FAILED(libraryPackage->IsSong(&song))) {
    return E_FAIL;
  }
  // Kept apart because its exact success code, not just S_OK, is what the caller gets back at the
  // end.
  const HRESULT bookResult = libraryPackage->IsBook(&book);
  if (FAILED(bookResult)) {
    return E_FAIL;
  }
  const std::wstring text = com::FromUtf16(guid.Text());
  return com::CallAtBorder([&] {
    // Song is tested first, so a package that answers yes to both counts as a song; one that is
    // neither is entered only as played.
    if (song != 0) {
      settings::AddToContentUsage(static_cast<int>(settings::ContentUsageKind::Songs), text);
    } else if (book != 0) {
      settings::AddToContentUsage(static_cast<int>(settings::ContentUsageKind::Books), text);
    }
    settings::AddToContentUsage(static_cast<int>(settings::ContentUsageKind::Played), text);
    // Reported at once instead of queued, because a play asks for no update pass that would
    // deliver it.
    ReportChange(kChangePackagePlayed);
    return bookResult;
  });
}

HRESULT CrateshelfAccess::NotifyPackageAddedToCatalog(BSTR guid) {
  if (!Ready()) {
    return E_FAIL;
  }
  std::lock_guard lock(m_cacheLock);
  // GetLibraryPackage also caches a null for a GUID the catalogue did not know. Dropping the entry
  // lets the next request find the package that has now arrived.
  m_packages.erase(FromBstr(guid));
  return S_OK;
}

HRESULT CrateshelfAccess::NotifyPackageInstalled(BSTR guid) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  {
    // Comes before the refresh, which may read the bookkeeping again and should then not see the
    // list from before the install.
    std::lock_guard lock(parts->bookkeepingLock);
    parts->bookkeeping.ReleasePackageList();
  }
  RefreshCachedPackage(FromBstr(guid));
  if (m_downloadSession) {
    m_installedInSession = true;
    return S_OK;
  }
  QueueChange(kChangePackageInstalled);
  Update();
  return S_OK;
}

HRESULT CrateshelfAccess::NotifyPackagePurchased(BSTR guid) {
  if (!Ready()) {
    return E_FAIL;
  }
  RefreshCachedPackage(FromBstr(guid));
  if (m_downloadSession) {
    m_purchasedInSession = true;
    return S_OK;
  }
  QueueChange(kChangePackagePurchased);
  Update();
  return S_OK;
}

HRESULT CrateshelfAccess::NotifyCatalogMergeBegin() { return Ready() ? S_OK : E_FAIL; }

HRESULT CrateshelfAccess::NotifyCatalogMergeEnd() {
  if (!Ready()) {
    return E_FAIL;
  }
  // Queued even during a download session; only installs and purchases are gathered there.
  QueueChange(kChangeCatalogMerged);
  Update();
  return S_OK;
}

HRESULT CrateshelfAccess::NotifyDownloadSessionBegin() {
  if (!Ready()) {
    return E_FAIL;
  }
  m_downloadSession = true;
  return S_OK;
}

HRESULT CrateshelfAccess::NotifyDownloadSessionEnd() {
  if (!Ready()) {
    return E_FAIL;
  }
  // Cleared before the gathered flags are read, so that a notification arriving after this point
  // queues its own change.
  m_downloadSession = false;
  bool queued = false;
  // Three installs and one purchase in a session become two changes, 2 and 4, and a single update.
  if (m_installedInSession.exchange(false)) {
    QueueChange(kChangePackageInstalled);
    queued = true;
  }
  if (m_purchasedInSession.exchange(false)) {
    QueueChange(kChangePackagePurchased);
    queued = true;
  }
  if (queued) {
    Update();
  }
  return S_OK;
}

HRESULT CrateshelfAccess::GetMostRecentlyUsedSongPackages(IPackageResultList**) {
  return Ready() ? S_OK : E_FAIL;
}

HRESULT CrateshelfAccess::GetMostRecentlyUsedBookPackages(IPackageResultList**) {
  return Ready() ? S_OK : E_FAIL;
}

HRESULT CreateSharedCrateshelf(REFIID iid, void** object) noexcept {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  com::ComPtr<CrateshelfAccess> ended;
  return com::CallAtBorder([&] {
    std::lock_guard lock(g_sharedLock);
    // One that a client ended (the navigation manager ends it as the program ends) serves
    // nobody any more: a later start of the program in this process gets a new one over the
    // stores of that start. The ended one goes once the lock is let go.
    if (g_shared.access && !g_shared.access->Engine()) {
      ended = std::move(g_shared.access);
    }
    if (!g_shared.access) {
      // Made under the lock, so simultaneous first requests share one object; the others wait
      // while its constructor loads the index files.
      g_shared.access = com::MakeObject<CrateshelfAccess>();
    }
    return g_shared.access->QueryInterface(iid, object);
  });
}

void SetSharedCrateshelf(com::ComPtr<CrateshelfAccess> access) {
  // Declared before the lock guard and so destroyed after it: if this is the last reference, the
  // old object's Cleanup runs with the lock already let go.
  com::ComPtr<CrateshelfAccess> previous;
  std::lock_guard lock(g_sharedLock);
  previous = std::move(g_shared.access);
  g_shared.access = std::move(access);
}

} // namespace library
