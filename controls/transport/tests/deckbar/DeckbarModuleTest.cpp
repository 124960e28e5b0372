// The module Deckbar registered in a scratch home by the registration program: its control and
// type-library keys, the help entry written only where the help key exists (the key is never
// made), a control made by ProgID through the registry that answers the page manager's
// question, and the unregistration that takes the entries away again.
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/transport/DeckbarIds.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace transport {
namespace {

constexpr char kQuickHelps[] = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";
const std::string kClsidText = "{17B8021A-C225-4D8A-850A-241A6D2AD45A}";

comtest::CommandResult RegSvr(const std::string& flags) {
  return comtest::RunRegSvr(flags + " '" + comtest::BinDir() + "/Deckbar.so'");
}

TEST(DeckbarModule, RegistersTheControlAndItsHelpOnlyWhereTheHelpKeyExists) {
  registry::testing::TestHome home;
  ASSERT_EQ(RegSvr("").exitCode, 0);
  EXPECT_TRUE(pagehost::IsRegisteredControl(kClsidDeckbar));
  const std::string key = "CLSID\\" + kClsidText;
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, ""), std::optional<std::string>("Deckbar Control"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", ""), std::optional<std::string>("131473"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\TypeLib", ""),
            std::optional<std::string>("{7EA84CEC-53F0-4C09-9BAA-16177CEBAD0A}"));
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelps)) << "the help list is never made";

  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelps, "other", "Other.chm"), ERROR_SUCCESS);
  ASSERT_EQ(RegSvr("").exitCode, 0);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, kClsidText), std::optional<std::string>("\\Deckbar.chm"));

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Deckbar.DeckbarCtrl.1", &clsid), S_OK);
  com::ComPtr<ITransport> transport;
  ASSERT_EQ(com::CreateInstance(clsid, transport), S_OK);
  EXPECT_EQ(transport->Connect(nullptr), S_OK);
  transport = nullptr;

  const comtest::CommandResult removed = RegSvr("-u");
  ASSERT_EQ(removed.exitCode, 0) << removed.output;
  EXPECT_FALSE(pagehost::IsRegisteredControl(kClsidDeckbar));
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, kClsidText), std::nullopt);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, "other"), std::optional<std::string>("Other.chm"));
  // Without the help key, unregistering succeeds too.
  ASSERT_EQ(registry::DeleteTree(HKEY_LOCAL_MACHINE, kQuickHelps), ERROR_SUCCESS);
  EXPECT_EQ(RegSvr("-u").exitCode, 0);
}

} // namespace
} // namespace transport
