// The download manager object: argument and state checks (no request sent when one fails),
// template placeholder counts, and synchronous requests against the test's server handing
// their data to a recording data sink.

#include "content/download/CDownloadMgr.h"
#include "content/download/CServerUrl.h"
#include "content/download/HttpSession.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/WinReg.h"
#include "platform/com/ComObject.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace download {
namespace {

using download::testing::RecordingSink;
using transfer::testing::HttpTestServer;
using transfer::testing::WriteFile;

class DocumentMgr : public com::ComObject<IUnknown> {};

class DownloadMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!transfer::testing::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing (Debian package python3)";
    std::filesystem::create_directories(m_folder.Path() + "/served");
    m_server = std::make_unique<HttpTestServer>(m_folder.Path() + "/served", m_folder.Path());
    ASSERT_TRUE(m_server->Start());
    const std::wstring base = com::FromUtf8(m_server->Url(""));
    m_sink->templates = {
        {L"PurchasedPackageList", base + L"purchased-%s"},
        {L"PackageDownload", base + L"%s.pkg"},
        {L"FreeCMLEntry", base + L"%s.cml"},
        {L"PuchasedCMLEntry", base + L"%s-%s-%s.cml"},
        {L"PackageCatalogUpdateList", base + L"list-%s"},
        {L"PackageCatalogUpdate", base + L"%s"},
        {L"XSLTStyleSheet", base + L"xslt-%s-%s-%s"},
        {L"CSSStyleSheet", base + L"css-%s-%s-%s"},
    };
    std::string gateway = m_server->Url("");
    gateway.pop_back();
    settings::WriteSetting(kDownloadSettingsSection, kGatewayValue, com::FromUtf8(gateway).c_str());
    settings::WriteSetting(kDownloadSettingsSection, kReceiveTimeoutValue, L"0.5");
    ASSERT_EQ(m_mgr->Initialize(m_document.Get()), S_OK);
  }

  void Serve(const std::string& name, const std::string& bytes) {
    WriteFile(m_folder.Path() + "/served/" + name, bytes);
  }

  registry::testing::TestHome m_home;
  sys::test::TestFolder m_folder;
  sys::test::TestFolder m_temp;
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_temp.Path()};
  sys::test::ScopedEnv m_locale{"LC_ALL", std::string("en_US.UTF-8")};
  std::unique_ptr<HttpTestServer> m_server;
  com::ComPtr<RecordingSink> m_sink = com::MakeObject<RecordingSink>();
  com::ComPtr<IUnknown> m_document{static_cast<IUnknown*>(m_sink.Get())};
  com::ComPtr<CDownloadMgr> m_mgr = com::MakeObject<CDownloadMgr>();
};

TEST_F(DownloadMgrTest, ArgumentChecksFailBeforeAnyRequest) {
  GUID job{};
  const auto sync = NERB_DOWNLOAD_MODE_SYNC;
  const auto async = NERB_DOWNLOAD_MODE_ASYNC;
  const struct {
    const char* what;
    std::function<HRESULT(INerbDownloadMgr&)> call;
  } cases[] = {
      {"sync with a job GUID", [&](INerbDownloadMgr& m) { return m.DownloadPurchasedPkgList(sync, nullptr, &job); }},
      {"async without a job GUID", [&](INerbDownloadMgr& m) { return m.DownloadPurchasedPkgList(async, nullptr, nullptr); }},
      {"mode 2", [&](INerbDownloadMgr& m) { return m.DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE(2), nullptr, nullptr); }},
      {"month 13", [&](INerbDownloadMgr& m) { return m.DownloadServerConfig(L"2024-13-01T00:00:00.000", sync, nullptr, nullptr); }},
      {"year 1999", [&](INerbDownloadMgr& m) { return m.DownloadServerConfig(L"1999-01-01T00:00:00.000", sync, nullptr, nullptr); }},
      {"second 60", [&](INerbDownloadMgr& m) { return m.DownloadServerConfig(L"2024-01-01T00:00:60.000", sync, nullptr, nullptr); }},
      {"not a timestamp", [&](INerbDownloadMgr& m) { return m.DownloadStyleSheets(L"", L"soon", sync, nullptr, nullptr); }},
      {"code with a leading underscore", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"_ab", L"f", sync, nullptr, nullptr); }},
      {"code with a trailing underscore", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"ab_", L"f", sync, nullptr, nullptr); }},
      {"code with a blank", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"a b", L"f", sync, nullptr, nullptr); }},
      {"code with a hyphen", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"a-b", L"f", sync, nullptr, nullptr); }},
      {"code with a slash", [&](INerbDownloadMgr& m) { return m.DownloadPkgConfig(L"a/b", NERB_PKG_CONFIG_MODE_FREE, sync, nullptr, nullptr); }},
      {"empty code", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"", L"f", sync, nullptr, nullptr); }},
      {"no package file name", [&](INerbDownloadMgr& m) { return m.DownloadPkg(L"ab", nullptr, sync, nullptr, nullptr); }},
      {"config mode 2", [&](INerbDownloadMgr& m) { return m.DownloadPkgConfig(L"ab", NERB_PKG_CONFIG_MODE(2), sync, nullptr, nullptr); }},
      {"no update file name", [&](INerbDownloadMgr& m) { return m.DownloadPkgCatUpdate(L"", sync, nullptr, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(*m_mgr), E_INVALIDARG);
  }
  EXPECT_TRUE(m_server->Requests().empty());
}

TEST_F(DownloadMgrTest, UnboundManagerAndWrongTemplatesAnswerUnexpected) {
  auto unbound = com::MakeObject<CDownloadMgr>();
  EXPECT_EQ(unbound->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(unbound->DownloadServerConfig(nullptr, NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(unbound->Initialize(nullptr), E_POINTER);
  auto document = com::MakeObject<DocumentMgr>();
  EXPECT_EQ(unbound->Initialize(document.Get()), E_UNEXPECTED);
  EXPECT_EQ(unbound->Uninitialize(), S_OK);

  const std::wstring base = com::FromUtf8(m_server->Url(""));
  m_sink->templates[L"PackageDownload"] = base + L"%s/%s";
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_UNEXPECTED);
  m_sink->templates[L"PackageDownload"] = base + L"fixed";
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_UNEXPECTED);
  m_sink->templates.erase(L"PackageDownload");
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_FAIL);
  EXPECT_TRUE(m_server->Requests().empty());
  EXPECT_EQ(m_mgr->Uninitialize(), S_OK);
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_UNEXPECTED);
}

TEST_F(DownloadMgrTest, SynchronousRequestsHandTheirDataOn) {
  Serve("index.html?languageid=0x0409&timestamp=NULL", "config");
  Serve("Song_1.pkg", "package");
  Serve("Song_1.cml", "cml");
  Serve("list-2024-02-29T10%3A00%3A00.000", "list");
  Serve("a%20b%26c", "update");
  const auto sync = NERB_DOWNLOAD_MODE_SYNC;
  EXPECT_EQ(m_mgr->DownloadServerConfig(L"", sync, nullptr, nullptr), S_OK);
  EXPECT_EQ(m_mgr->DownloadPkg(L"Song_1", L"song.pkg", sync, nullptr, nullptr), S_OK);
  EXPECT_EQ(m_mgr->DownloadPkgConfig(L"Song_1", NERB_PKG_CONFIG_MODE_FREE, sync, nullptr, nullptr), S_OK);
  EXPECT_EQ(m_mgr->DownloadPkgCatUpdateList(L"2024-02-29T10:00:00.000", sync, nullptr, nullptr), S_OK);
  EXPECT_EQ(m_mgr->DownloadPkgCatUpdate(L"a b&c", sync, nullptr, nullptr), S_OK);
  EXPECT_EQ(m_sink->calls, (std::vector<std::string>{"ServerConfig:config", "Pkg(song.pkg):package",
                                                      "PkgConfig:cml", "PkgCatUpdateList:list",
                                                      "PkgCatUpdate:update"}));
  for (const std::string& file : m_sink->files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  std::vector<std::string> paths;
  for (const auto& request : m_server->Requests()) paths.push_back(request.path);
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "/server_configuration/index.html?languageid=0x0409&timestamp=NULL",
                       "/Song_1.pkg", "/Song_1.cml", "/list-2024-02-29T10%3A00%3A00.000",
                       "/a%20b%26c"}));
}

TEST_F(DownloadMgrTest, NotModifiedFailuresAndSinkResults) {
  const std::wstring base = com::FromUtf8(m_server->Url(""));
  m_sink->templates[L"PackageDownload"] = base + L"status/304/%s";
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), S_OK);
  m_sink->templates[L"PackageDownload"] = base + L"status/404/%s";
  EXPECT_EQ(m_mgr->DownloadPkg(L"a", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_FAIL);
  EXPECT_TRUE(m_sink->calls.empty());
  Serve("b.pkg", "bytes");
  m_sink->templates[L"PackageDownload"] = base + L"%s.pkg";
  m_sink->processResult = E_ACCESSDENIED;
  EXPECT_EQ(m_mgr->DownloadPkg(L"b", L"f", NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), E_ACCESSDENIED);
}

TEST_F(DownloadMgrTest, StyleSheetsWithOnlyTheCssSheetChanged) {
  const std::wstring base = com::FromUtf8(m_server->Url(""));
  registry::WriteString(HKEY_LOCAL_MACHINE, kBrowserVersionKey, kBrowserVersionValue, "6.5");
  m_sink->templates[L"XSLTStyleSheet"] = base + L"status/304/%s-%s-%s";
  Serve("css-6.5-0x0409-NULL", "body{}");
  EXPECT_EQ(m_mgr->DownloadStyleSheets(L"2024-01-01T00:00:00.000", nullptr, NERB_DOWNLOAD_MODE_SYNC,
                                       nullptr, nullptr),
            S_OK);
  EXPECT_EQ(m_sink->calls, (std::vector<std::string>{"StyleSheets.xslt:<null>", "StyleSheets.css:body{}"}));
}

} // namespace
} // namespace download
