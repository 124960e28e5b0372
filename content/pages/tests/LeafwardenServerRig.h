#pragma once
// The manager over the real download manager against an HTTP server on 127.0.0.1 that the
// test starts and kills: the web service's gateway and the purchased-list and package
// templates point at it, and the manager is started on line.

#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/download/CDownloadMgr.h"
#include "content/download/HttpSession.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <filesystem>

namespace pages::testing {

using transfer::testing::HttpTestServer;
using transfer::testing::WriteFile;

class LeafwardenServerRig : public LeafwardenTest {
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
    BeforeStartUp();
    Create();
    ASSERT_EQ(manager->StartUp(), S_OK);
  }
  void TearDown() override {
    if (manager) manager->ShutDown();
    if (m_server) m_server->Kill();
    LeafwardenTest::TearDown();
  }
  /// What a test sets up before the manager is made and started.
  virtual void BeforeStartUp() {}
  void Serve(const std::string& name, const std::string& bytes) { WriteFile(m_folder.Path() + "/served/" + name, bytes); }
  std::string Downloads() const { return m_folder.Path() + "/packages"; }

  sys::test::TestFolder m_folder;
  sys::test::TestFolder m_temp;
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_temp.Path()};
  /// The download manager's job list and the transfer service's jobs, private to the test.
  sys::test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_folder.Path() + "/data"};
  std::unique_ptr<HttpTestServer> m_server;
  com::ComPtr<download::testing::RecordingSink> m_sink = com::MakeObject<download::testing::RecordingSink>();
  bool m_online = true;
};

} // namespace pages::testing
