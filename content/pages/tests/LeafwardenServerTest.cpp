// The manager's downloads over the real download manager against an HTTP server on 127.0.0.1:
// the purchased list brings its package into the download folder, a failed package and a lost
// server are reported, and an action that failed off line is kept to run again.
#include "content/pages/tests/LeafwardenServerRig.h"
// (first: it settles which HWND is which)

namespace pages::testing {
namespace {

constexpr char kPurchasedList[] =
    R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)"
    R"(<Nerb:PurchasedPackage PackageCode="Bought_1" ModificationTime="2024-01-01T00:00:00" Title="Bought"/>)"
    R"(<Nerb:PurchasedPackage PackageCode="Free_1" ModificationTime="2024-01-01T00:00:00" Download="0"/>)"
    R"(</Nerb:PurchasedPackageList>)";

using LeafwardenServerTest = LeafwardenServerRig;

TEST_F(LeafwardenServerTest, AGrantedCloseRequestTellsTheNavigationManagerAndStopsTheCatalogueUpdate) {
  ASSERT_NE(manager->CatalogUpdate(), nullptr) << "started on line, the catalogue update runs";
  navigation->calls.clear();
  ASSERT_EQ(manager->OnWMEvent(kEventCloseRequest, 0), S_OK);
  EXPECT_EQ(navigation->calls, (std::vector<std::string>{"ExecCommand 8192", "DestroyView"}));
  EXPECT_EQ(manager->CatalogUpdate(), nullptr);
}

TEST_F(LeafwardenServerTest, ThePurchasedPackageGoesIntoTheDownloadFolderWithoutTheListDialog) {
  Serve("purchased-NULL", kPurchasedList);
  Serve("Bought_1.pkg", "package bytes");
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  EXPECT_EQ(m_sink->calls, (std::vector<std::string>{"Pkg(" + Downloads() + "/Bought_1.dpk):package bytes"}));
  EXPECT_TRUE(messages.empty());
  // The list was staged in a private temporary file that is gone again.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_temp.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("zdl")) << entry.path();
}

TEST_F(LeafwardenServerTest, AFailedPackageIsReportedAndALostServerKeepsTheActionToRunAgain) {
  manager->DownloadTitle("Missing_1");
  EXPECT_EQ(messages, (std::vector<std::string>{"Download Failed: Downloading title failed\n"}));
  EXPECT_TRUE(m_sink->calls.empty());

  messages.clear();
  m_server->Kill();
  m_online = false;
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  EXPECT_EQ(messages, (std::vector<std::string>{"Download Failed: Downloading list of purchased titles failed\n"
                                                "Reason: Connection lost."}));
  EXPECT_EQ(settings::ReadSettingText(L"Installation", L"OnUserConnectProc", ""), "doDownloadPurchasedCMLEntries");
}

} // namespace
} // namespace pages::testing
