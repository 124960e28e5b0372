// The module "Listreader": registered, created by ProgID and serving the shared store.
#include "content/catalog/IListreader.h"
#include "content/catalog/tests/CatalogFixture.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"

#include <gtest/gtest.h>


namespace catalog::testing {
namespace {

using ListreaderModule = CatalogFixture;

TEST_F(ListreaderModule, RegistersBothClassesAndServesTheStore) {
  // An empty text means that registration worked. Everything below depends on it, hence the
  // assertion.
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Listreader.so"), "");

  const std::string key = "Software\\Classes\\CLSID\\" + com::GuidToString(kClsidCatalogParser);
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key, ""), "CatalogParser Class");
  // The ProgID with and without a version must lead to the same class.
  for (const wchar_t* progId : {L"Listreader.CatalogParser", L"Listreader.CatalogParser.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, kClsidCatalogParser);
  }
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Listreader.PackageListParser", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPackageListParser);
  {
    // The inner scope releases both objects before CoFreeUnusedLibraries, which can unload only a
    // module that has no live objects.
    com::ComPtr<IListreader> store;
    ASSERT_EQ(com::CreateInstance(kClsidCatalogParser, store), S_OK);
    // The IDispatch methods are stubs: they answer E_NOTIMPL without needing valid arguments, so
    // nulls will do here.
    EXPECT_EQ(store->GetTypeInfoCount(nullptr), E_NOTIMPL);
    EXPECT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1")).Get()), S_OK);
    EXPECT_EQ(store->FlushFileChanges(), S_OK);
    com::ComPtr<IPackageListParser> parser;
    ASSERT_EQ(com::CreateInstance(kClsidPackageListParser, parser), S_OK);
    EXPECT_EQ(parser->Invoke(0, IID_IUnknown, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  }
  CoFreeUnusedLibraries();
  // The package went in through an object made by COM, yet its file lies in the fixture's folder,
  // so the module's store and the fixture use the same place.
  EXPECT_TRUE(Exists("PackageCatalogPk1.xml"));
}

} // namespace
} // namespace catalog::testing
