// The module "Crateshelf": registered, handing every creation the one library object, and
// serving the package result list.
#include "content/catalog/tests/CatalogFixture.h"
#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/IPackageResultList.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"

#include <gtest/gtest.h>


namespace library {
namespace {

using CrateshelfModule = catalog::testing::CatalogFixture;

// Each ASSERT guards a step the rest depends on: without the two registrations, neither the
// registry reads nor the creations below could find their classes. RegisterBuiltModule reports
// success as an empty string.
TEST_F(CrateshelfModule, RegistersTheClassesAndSharesOneLibrary) {
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Listreader.so"), "");
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Crateshelf.so"), "");
  const std::string key = "Software\\Classes\\CLSID\\" + com::GuidToString(kCrateshelfClassId);
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", "ThreadingModel"), "Free");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key, ""), "CrateshelfAccess Class");
  CLSID clsid{};
  // CLSIDFromProgID goes from the readable name to the class, a mapping the registry reads above
  // do not touch.
  ASSERT_EQ(CLSIDFromProgID(L"Crateshelf.CrateshelfAccess", &clsid), S_OK);
  EXPECT_EQ(clsid, kCrateshelfClassId);
  ASSERT_EQ(CLSIDFromProgID(L"PackageResultList.PackageResultList.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPackageResultList);
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER,
                                 "Software\\Classes\\CLSID\\" + com::GuidToString(kClsidPackageResultList) +
                                     "\\InprocServer32",
                                 "ThreadingModel"),
            "Single");

  com::ComPtr<ICrateshelfAccess> first;
  com::ComPtr<ICrateshelfAccess> second;
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, first, CLSCTX_ALL), S_OK);
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, second, CLSCTX_ALL), S_OK);
  // Both pointers have the same interface type, so equal addresses mean one object. The next lines
  // confirm it by behaviour: the update runs through `first`, and its two groups are counted
  // through `second`.
  EXPECT_EQ(first.Get(), second.Get());
  ASSERT_EQ(first->UpdateSynchronous(), S_OK);
  LONG count = 0;
  ASSERT_EQ(second->GetGroupCount(&count), S_OK);
  EXPECT_EQ(count, 2);  // "All Content" and "Installed Content"

  com::ComPtr<IPackageResultList> list;
  ASSERT_EQ(com::CreateInstance(kClsidPackageResultList, list), S_OK);
  // Starts at -1 so that the 0 checked below must have been written by GetCount.
  INT guids = -1;
  ASSERT_EQ(list->GetCount(&guids), S_OK);
  EXPECT_EQ(guids, 0);

  // Cleanup through one pointer ends the shared object for every holder, so `second` stays valid
  // to call but its Update answers E_FAIL.
  ASSERT_EQ(first->Cleanup(), S_OK);
  EXPECT_EQ(second->Update(), E_FAIL);
}

TEST_F(CrateshelfModule, ACreationAfterAClientEndedTheLibraryGetsALiveOne) {
  // As the navigation manager ends it when the program ends, before the next start in the
  // same process asks for it.
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Listreader.so"), "");
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Crateshelf.so"), "");
  com::ComPtr<ICrateshelfAccess> ended;
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, ended, CLSCTX_ALL), S_OK);
  ASSERT_EQ(ended->Cleanup(), S_OK);

  com::ComPtr<ICrateshelfAccess> next;
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, next, CLSCTX_ALL), S_OK);
  // `ended` still holds its reference, so the old object's address cannot have been reused.
  // Different pointers therefore prove a new object.
  EXPECT_NE(next.Get(), ended.Get());
  ASSERT_EQ(next->UpdateSynchronous(), S_OK);
  LONG count = 0;
  ASSERT_EQ(next->GetGroupCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ended->Update(), E_FAIL) << "what a client still holds stays ended";
  com::ComPtr<ICrateshelfAccess> again;
  ASSERT_EQ(com::CreateInstance(kCrateshelfClassId, again, CLSCTX_ALL), S_OK);
  EXPECT_EQ(again.Get(), next.Get()) << "the live one is shared";
  // An ended library is replaced at the next creation, so ending this one keeps it from being
  // handed to a later creation in the same process.
  EXPECT_EQ(next->Cleanup(), S_OK);
}

} // namespace
} // namespace library
