// The module "Pathwarden": registered under its ProgID and serving the navigation manager
// object with its interfaces and its connection point.
#include "content/catalog/tests/CatalogFixture.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pathwarden/IPathwardenEventSink.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"

#include <gtest/gtest.h>


namespace pathwardenview {
namespace {

using PathwardenModule = catalog::testing::CatalogFixture;

TEST_F(PathwardenModule, ServesTheManagerByItsProgId) {
  // Registration answers with an error text, empty on success; the assertion ends the test at the
  // first module that fails, since the lookups below rely on the entries.
  for (const char* module : {"Listreader.so", "security.so", "Crateshelf.so", "Pathwarden.so"})
    ASSERT_EQ(registry::testing::RegisterBuiltModule(module), "");
  const std::string key = "Software\\Classes\\CLSID\\" + com::GuidToString(kClsidPathwardenOb);
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  // Starts as zeros, so the comparison below shows that the lookup filled it in.
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Pathwarden.PathwardenOb", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPathwardenOb);

  com::ComPtr<IPathwarden> manager;
  ASSERT_EQ(com::CreateInstance(kClsidPathwardenOb, manager, CLSCTX_ALL), S_OK);
  com::ComPtr<IConnectionPointContainer> container;
  // The container is asked of the manager itself, as a client that holds nothing but IPathwarden
  // would do, and then has to know the event sink interface.
  ASSERT_EQ(manager->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()), S_OK);
  com::ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID_IPathwardenEventSink, point.Put()), S_OK);
  HWND window = nullptr;
  EXPECT_EQ(manager->CreateView(nullptr, &window), S_FALSE) << "no view without a host window";
  // No view was made above, yet the command must still succeed.
  EXPECT_EQ(manager->ExecCommand(8192, nullptr), S_OK);
}

} // namespace
} // namespace pathwardenview
