// The module Pacedial registered in a scratch home: its control and type-library keys, and a
// control created by ProgID through the registry that answers the page manager's question.
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/tempo/PacedialIds.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace tempo {
namespace {

TEST(PacedialModule, RegistersAsAControlWithItsTypeLibrary) {
  registry::testing::TestHome home;
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Pacedial.so"), "");
  EXPECT_TRUE(pagehost::IsRegisteredControl(kClsidPacedial));
  const std::string key = "CLSID\\" + com::GuidToString(kClsidPacedial);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", ""), std::optional<std::string>("131473"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\TypeLib", ""),
            std::optional<std::string>(com::GuidToString(kLibPacedial)));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, key + "\\Insertable"));

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"PACEDIAL.PacedialCtrl.1", &clsid), S_OK);
  com::ComPtr<ITransport> transport;
  ASSERT_EQ(com::CreateInstance(clsid, transport), S_OK);
  EXPECT_EQ(transport->Connect(nullptr), S_OK);
}

} // namespace
} // namespace tempo
