// The library object: one per process, Cleanup for every client, observers, the change
// notifications and the most-recently-used lists.

#include "content/library/LibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/library/tests/LibraryFixture.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "shared/settings/CContentUsageList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace library::testing {
namespace {

class RecordingObserver final : public com::ComObject<ICrateshelfObserver> {
 public:
  // Changes are kept in the order of arrival, so tests can check order as well as number. They
  // read the list right after NotifyUpdateComplete without waiting, so reports have to arrive
  // before that call returns.
  HRESULT ReportChange(LONG changeType) override {
    m_changes.push_back(changeType);
    return S_OK;
  }
  std::vector<LONG> m_changes;
};

/// Fills nothing: the tests set the properties themselves.
class SilentPopulator final : public com::ComObject<ILibraryPackagePopulator> {
 public:
  // Success without a value: a property that the test did not set stays unset, which the last part
  // of the most-recently-used test needs.
  HRESULT PopulatePurchasedStatus(ILibraryPackage*) override { return S_OK; }
  HRESULT PopulateBookInfo(ILibraryPackage*) override { return S_OK; }
  HRESULT PopulatePackageInfo(ILibraryPackage*) override { return S_OK; }
  HRESULT PopulateNerbProperty(ILibraryPackage*, BSTR) override { return S_OK; }
  HRESULT PopulatePrice(ILibraryPackage*) override { return S_OK; }
};

/// A played package with the flags set: song or book.
com::ComPtr<ILibraryPackage> PlayedPackage(const std::string& guid, bool book) {
  com::ComPtr<ILibraryPackage> package(com::MakeObject<LibraryPackage>().Get());
  package->Initialise(com::MakeObject<SilentPopulator>().Get(), Bstr(guid));
  package->SetProperty(kPropertyPublicDomain, Bstr("0"));
  package->SetProperty(kPropertySong, Bstr(book ? "0" : "1"));
  package->SetProperty(kPropertyBook, Bstr(book ? "1" : "0"));
  return package;
}

// Reads through a list object of its own instead of asking the library, so it shows what was
// really recorded. Index 0 is the most recent item.
std::vector<std::string> UsageList(settings::ContentUsageKind kind) {
  settings::CContentUsageList list(static_cast<int>(kind));
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i) {
    items.push_back(com::ToUtf8(list.GetAt(i)));
  }
  return items;
}

void WaitUntilIdle(CrateshelfAccess& library) {
  LONG updating = TRUE;
  // Gives up silently after 2000 sleeps of 5 ms, at least ten seconds, or as soon as IsUpdating
  // fails. A library that stays busy therefore shows up in the caller's next expectations, not
  // here.
  for (int i = 0; i < 2000 && SUCCEEDED(library.IsUpdating(&updating)) && updating; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class LibraryObjectTest : public LibraryFixture {
 protected:
  // The base constructor has registered the class factory by now, so tests can reach this library
  // through COM creation as well as through m_library.
  LibraryObjectTest() { MakeLibrary(); }
  com::ComPtr<RecordingObserver> m_observer = com::MakeObject<RecordingObserver>();
};

TEST_F(LibraryObjectTest, EveryCreationGetsTheOneObjectAndCleanupEndsItForAll) {
  com::ComPtr<ICrateshelfAccess> first;
  com::ComPtr<ICrateshelfAccess> second;
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, first, CLSCTX_ALL), S_OK);
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, second, CLSCTX_ALL), S_OK);
  // COM promises a stable pointer only for IUnknown, so two references are compared through that
  // interface to tell whether they are one object.
  com::ComPtr<IUnknown> one;
  com::ComPtr<IUnknown> two;
  first->QueryInterface(IID_IUnknown, one.PutVoid());
  second->QueryInterface(IID_IUnknown, two.PutVoid());
  EXPECT_EQ(one.Get(), two.Get());
  com::ComPtr<ILibraryPackagePopulator> populator;
  EXPECT_EQ(first.As(populator), S_OK);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(kCrateshelfClassId, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  void* aggregated = nullptr;
  // A non-null outer object asks for aggregation, which an object shared by all clients refuses.
  EXPECT_EQ(factory->CreateInstance(one.Get(), ICrateshelfAccess::kIid, &aggregated), CLASS_E_NOAGGREGATION);
  factory->Release();

  // The handle is registered before Cleanup, so the failure of GetQueryPackages below comes from
  // the cleanup and not from an unknown handle.
  ASSERT_EQ(first->RegisterHandle(Bstr("h")), S_OK);
  ASSERT_EQ(first->Cleanup(), S_OK);
  com::ComPtr<IPackageResultList> list;
  EXPECT_EQ(second->GetQueryPackages(Bstr("h"), list.Put()), E_FAIL);
  EXPECT_EQ(second->RegisterHandle(Bstr("h2")), E_FAIL);
  EXPECT_EQ(second->NotifyPackageInstalled(Bstr("{X}")), E_FAIL);
  EXPECT_EQ(second->NotifyUpdateComplete(), E_FAIL);
  EXPECT_EQ(second->RegisterCrateshelfObserver(m_observer.Get(), 1), E_FAIL);
  LONG found = FALSE;
  EXPECT_EQ(second->PackageExists(Bstr("{X}"), &found), E_FAIL);
  EXPECT_EQ(second->IsPD(Bstr("{X}"), &found), E_FAIL);
  // Cleanup may be repeated, also by a client that did not make the first call; the calls above
  // fail, but this one succeeds.
  EXPECT_EQ(second->Cleanup(), S_OK);
}

TEST_F(LibraryObjectTest, ObserverMasksAndRegistrations) {
  com::ComPtr<RecordingObserver> silent = com::MakeObject<RecordingObserver>();
  com::ComPtr<RecordingObserver> all = com::MakeObject<RecordingObserver>();
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(nullptr, 1), E_INVALIDARG);
  // Masks are made of the change numbers as bits. 32 is refused, 0 is accepted and receives
  // nothing, and -1 has every bit set and receives all changes.
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(m_observer.Get(), 32), E_INVALIDARG);
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(silent.Get(), 0), S_OK);
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(all.Get(), -1), S_OK);
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(m_observer.Get(), 1), S_OK);
  // The second registration keeps one entry, with the last mask.
  EXPECT_EQ(m_library->RegisterCrateshelfObserver(m_observer.Get(), 8), S_OK);

  ASSERT_EQ(m_library->SuspendUpdates(TRUE), S_OK);
  ASSERT_EQ(m_library->NotifyCatalogMergeEnd(), S_OK);
  ASSERT_EQ(m_library->NotifyPackagePlayed(PlayedPackage(catalog::testing::GuidOf(1), false).Get()), S_OK);
  ASSERT_EQ(m_library->NotifyUpdateComplete(), S_OK);
  EXPECT_TRUE(silent->m_changes.empty());
  // The merge was notified before the play, yet its change 1 arrives after 8. The observer
  // registered twice gets only 8: its masks 1 and 8 were not combined, or it would have received
  // both.
  EXPECT_EQ(all->m_changes, (std::vector<LONG>{8, 1}));
  EXPECT_EQ(m_observer->m_changes, (std::vector<LONG>{8}));

  EXPECT_EQ(m_library->DeregisterCrateshelfObserver(all.Get()), S_OK);
  EXPECT_EQ(m_library->DeregisterCrateshelfObserver(all.Get()), E_INVALIDARG);
}

TEST_F(LibraryObjectTest, ChangesWaitForTheUpdateToComplete) {
  ASSERT_EQ(m_library->RegisterCrateshelfObserver(m_observer.Get(), -1), S_OK);
  ASSERT_EQ(m_library->SuspendUpdates(TRUE), S_OK);
  // Two installs in one download session make one change 2, at its end.
  ASSERT_EQ(m_library->NotifyDownloadSessionBegin(), S_OK);
  ASSERT_EQ(m_library->NotifyPackageInstalled(Bstr(catalog::testing::GuidOf(1))), S_OK);
  ASSERT_EQ(m_library->NotifyPackageInstalled(Bstr(catalog::testing::GuidOf(2))), S_OK);
  ASSERT_EQ(m_library->NotifyPackagePurchased(Bstr(catalog::testing::GuidOf(2))), S_OK);
  ASSERT_EQ(m_library->NotifyDownloadSessionEnd(), S_OK);
  // With updates suspended the merge still queues its change.
  ASSERT_EQ(m_library->NotifyCatalogMergeBegin(), S_OK);
  ASSERT_EQ(m_library->NotifyCatalogMergeEnd(), S_OK);
  // S_FALSE is a success code, so the exact value is compared; it tells the caller that no update
  // was started while updates are suspended.
  EXPECT_EQ(m_library->Update(), S_FALSE);
  EXPECT_TRUE(m_observer->m_changes.empty());
  ASSERT_EQ(m_library->NotifyUpdateComplete(), S_OK);
  // Change 2 stands for both installs, 4 for the purchase and 1 for the merge.
  EXPECT_EQ(m_observer->m_changes, (std::vector<LONG>{2, 4, 1}));
  ASSERT_EQ(m_library->NotifyUpdateComplete(), S_OK);
  // The changes were handed out once, and a further confirmation repeats none of them.
  EXPECT_EQ(m_observer->m_changes.size(), 3u);
}

TEST_F(LibraryObjectTest, UpdateWhileBusyIsDeferredUntilNotifyUpdateComplete) {
  const std::string held = catalog::testing::GuidOf(5);
  Catalogue(held, "ZZ_S5", "Held", "held words");
  ASSERT_EQ(m_library->RegisterCrateshelfObserver(m_observer.Get(), -1), S_OK);
  // The gate is closed before the update starts, so the fetch cannot slip past it.
  m_gated->Close(held);
  ASSERT_EQ(m_library->Update(), S_OK);
  // From here until Open the engine is certain to be in the middle of its pass, so the merge below
  // meets a busy engine on every run and not just by chance of timing. Should this fail, the
  // fixture's destructor still opens the gate.
  ASSERT_TRUE(m_gated->WaitUntilHeld(20000));
  // The engine is busy: the merge's update only marks the wish.
  ASSERT_EQ(m_library->NotifyCatalogMergeEnd(), S_OK);
  m_gated->Open();
  WaitUntilIdle(*m_library);
  // The first confirmation starts the deferred pass and reports nothing yet.
  ASSERT_EQ(m_library->NotifyUpdateComplete(), S_OK);
  EXPECT_TRUE(m_observer->m_changes.empty());
  // The deferred pass has to finish before it is confirmed. Only that second confirmation delivers
  // the merge's change.
  WaitUntilIdle(*m_library);
  ASSERT_EQ(m_library->NotifyUpdateComplete(), S_OK);
  EXPECT_EQ(m_observer->m_changes, (std::vector<LONG>{1}));
}

TEST_F(LibraryObjectTest, PlayedPackagesGoToTheMostRecentlyUsedLists) {
  using settings::ContentUsageKind;
  EXPECT_EQ(m_library->NotifyPackagePlayed(nullptr), E_POINTER);
  std::vector<std::string> songs;
  // Eleven songs are one more than a list holds, which forces one entry out.
  for (int n = 1; n <= 11; ++n) {
    songs.push_back(catalog::testing::GuidOf(n));
    ASSERT_EQ(m_library->NotifyPackagePlayed(PlayedPackage(songs.back(), false).Get()), S_OK);
  }
  const std::string book = catalog::testing::GuidOf(99);
  ASSERT_EQ(m_library->NotifyPackagePlayed(PlayedPackage(book, true).Get()), S_OK);
  // Playing a song again moves its one entry to the front.
  ASSERT_EQ(m_library->NotifyPackagePlayed(PlayedPackage(songs[5], false).Get()), S_OK);

  const std::vector<std::string> recentSongs = UsageList(ContentUsageKind::Songs);
  ASSERT_EQ(recentSongs.size(), 10u);
  EXPECT_EQ(recentSongs[0], songs[5]);
  EXPECT_EQ(recentSongs[1], songs[10]);
  // The eleventh song replaced the least recently used, the first.
  EXPECT_EQ(std::find(recentSongs.begin(), recentSongs.end(), songs[0]), recentSongs.end());
  EXPECT_EQ(std::count(recentSongs.begin(), recentSongs.end(), songs[5]), 1);
  EXPECT_EQ(UsageList(ContentUsageKind::Books), (std::vector<std::string>{book}));
  // Songs and books share this list. Twelve packages were played and ten remain: the replayed song
  // leads, and the book, played just before it, is second.
  const std::vector<std::string> played = UsageList(ContentUsageKind::Played);
  ASSERT_EQ(played.size(), 10u);
  EXPECT_EQ(played[0], songs[5]);
  EXPECT_EQ(played[1], book);

  // A package whose flags cannot be read records nothing.
  com::ComPtr<ILibraryPackage> unread(com::MakeObject<LibraryPackage>().Get());
  // The populator reports success but supplies no flags, so the library cannot tell song from
  // book. It fails, and the front of the played list stays as it was.
  unread->Initialise(com::MakeObject<SilentPopulator>().Get(), Bstr("{U}"));
  EXPECT_EQ(m_library->NotifyPackagePlayed(unread.Get()), E_FAIL);
  EXPECT_EQ(UsageList(ContentUsageKind::Played)[0], songs[5]);
}

} // namespace
} // namespace library::testing
