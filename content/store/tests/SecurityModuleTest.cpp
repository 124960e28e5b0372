// The module "security": registered, found by ProgID and class id, and its objects at work.
#include "content/store/IPackageStore.h"
#include "content/store/tests/TestPackage.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>


namespace store {
namespace {

// The scratch folder is declared first because the environment setting uses its path, and locals
// are destroyed in reverse order, so the folder outlives the setting.
TEST(SecurityModule, RegistersBothClassesAndServesTheStore) {
  sys::test::TestFolder temp;
  sys::test::ScopedEnv tmpdir("TMPDIR", temp.Path());
  registry::testing::TestHome home;
  ASSERT_EQ(registry::testing::RegisterBuiltModule("security.so"), "");

  const std::string key = "Software\\Classes\\CLSID\\" + com::GuidToString(kClsidSecurityOb) + "\\InprocServer32";
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key, "ThreadingModel"), "Both");

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"security.SecurityOb", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidSecurityOb);
  ASSERT_EQ(CLSIDFromProgID(L"security.UnpackStream", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidUnpackStream);
  {
    // The inner block releases every object of the module before CoFreeUnusedLibraries runs, since
    // a module with live objects cannot be unloaded.
    com::ComPtr<IPackageStore> store;
    ASSERT_EQ(com::CreateInstance(kClsidSecurityOb, store, CLSCTX_ALL), S_OK);
    com::ComPtr<IDocumentSaver> saver;
    // The saver is a second interface of the same object, reached by a query and not by another
    // creation.
    ASSERT_EQ(store.As(saver), S_OK);
    EXPECT_EQ(saver->Reserved(nullptr, nullptr, 0), E_UNEXPECTED);

    const std::string archive = temp.Path() + "/doc.zip";
    testing::WriteArchive(archive, {{"doc.xml", "<Doc/>"}});
    com::ComPtr<IStream> stream;
    ASSERT_EQ(store->ReadZippedDocument(com::FromUtf8(archive).c_str(), stream.Put()), S_OK);
    char bytes[16] = {};
    ULONG got = 0;
    // Asking for 16 bytes of a 6-byte document is still S_OK with a count of 6; the short count
    // alone tells that the end was reached.
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &got), S_OK);
    EXPECT_EQ(std::string(bytes, got), "<Doc/>");

    // Error information set inside the module reaches the program.
    EXPECT_EQ(store->VerifyPackage(L"/no/such/package"), MakeHResult(0xC1000003));
    // Error information belongs to the thread and later calls may replace it, so it is taken
    // directly after the failing call.
    EXPECT_NE(com::TakeThreadErrorDescription().find("/no/such/package"), std::string::npos);

    // A member stream made by its class factory has no member to read.
    com::ComPtr<IStream> empty;
    ASSERT_EQ(com::CreateInstance(kClsidUnpackStream, empty), S_OK);
    EXPECT_EQ(empty->Read(bytes, 1, &got), E_UNEXPECTED);
  }
  CoFreeUnusedLibraries();
}

} // namespace
} // namespace store
