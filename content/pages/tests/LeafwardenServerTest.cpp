// The manager's downloads over the real download manager against an HTTP server on 127.0.0.1:
// the purchased list brings its package into the download folder, a failed package and a lost
// server are reported, and an action that failed off line is kept to run again.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/download/CDownloadMgr.h"
#include "content/download/HttpSession.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <filesystem>

namespace pages::testing {
namespace {

using transfer::testing::HttpTestServer;
using transfer::testing::WriteFile;

constexpr char kPurchasedList[] =
    R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)"
    R"(<Nerb:PurchasedPackage PackageCode="Bought_1" ModificationTime="2024-01-01T00:00:00" Title="Bought"/>)"
    R"(<Nerb:PurchasedPackage PackageCode="Free_1" ModificationTime="2024-01-01T00:00:00" Download="0"/>)"
    R"(</Nerb:PurchasedPackageList>)";

class LeafwardenServerTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    if (!transfer::testing::HavePython()) GTEST_SKIP() << "no /usr/bin/python3";
    LeafwardenTest::SetUp();
    std::filesystem::create_directories(m_folder.Path() + "/served");
    m_server = std::make_unique<HttpTestServer>(m_folder.Path() + "/served", m_folder.Path());
    ASSERT_TRUE(m_server->Start());
    const std::wstring base = com::FromUtf8(m_server->Url(""));
    // The web service's gateway is the test's server; a dropped answer fails fast.
    std::string gateway = m_server->Url("");
    gateway.pop_back();
    settings::WriteSetting(download::kDownloadSettingsSection, download::kGatewayValue, com::FromUtf8(gateway).c_str());
    settings::WriteSetting(download::kDownloadSettingsSection, download::kReceiveTimeoutValue, L"0.5");
    m_sink->templates = {{L"PurchasedPackageList", base + L"purchased-%s"}, {L"PackageDownload", base + L"%s.pkg"}};
    navigation->dataSink = com::ComPtr<INerbDownloadData>(m_sink.Get());
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(Downloads()).c_str());
    settings::WriteSetting(L"Installation", L"OnUserConnectProc", L"");
    web::SetInternetOnlineCheck([this] { return m_online; });
    UseNavigationManager();
    UseDownloadManagerClass(&com::CreateInstanceOf<download::CDownloadMgr>);
    Create();
    ASSERT_EQ(manager->StartUp(), S_OK);
  }
  void TearDown() override {
    if (manager) manager->ShutDown();
    if (m_server) m_server->Kill();
    LeafwardenTest::TearDown();
  }
  void Serve(const std::string& name, const std::string& bytes) { WriteFile(m_folder.Path() + "/served/" + name, bytes); }
  std::string Downloads() const { return m_folder.Path() + "/packages"; }

  sys::test::TestFolder m_folder;
  sys::test::TestFolder m_temp;
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_temp.Path()};
  std::unique_ptr<HttpTestServer> m_server;
  com::ComPtr<download::testing::RecordingSink> m_sink = com::MakeObject<download::testing::RecordingSink>();
  bool m_online = true;
};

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
