// Synchronous HTTP transfers against the test's server on 127.0.0.1: the request each target
// sends, bodies into files and memory, the answers that fail, the progress sink's stop and the
// HEAD pass of a run with several targets.

#include "content/download/HttpSession.h"
#include "content/download/tests/DownloadErrorCode.h"
#include "content/download/tests/RecordingProgress.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/settings/Settings.h"
#include "shared/version/ModuleVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace download {
namespace {

using testing::CodeOf;
using transfer::testing::HttpTestServer;
using transfer::testing::PatternBytes;
using transfer::testing::WriteFile;

class HttpSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!transfer::testing::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing (Debian package python3)";
    std::filesystem::create_directories(m_folder.Path() + "/served");
    WriteFile(Served("small.txt"), "hello download");
    WriteFile(Served("big.bin"), PatternBytes(20000, 3));
    settings::WriteSetting(kDownloadSettingsSection, kReceiveTimeoutValue, L"0.5");
    m_server = std::make_unique<HttpTestServer>(m_folder.Path() + "/served", m_folder.Path());
    ASSERT_TRUE(m_server->Start());
  }

  std::string Served(const std::string& name) const { return m_folder.Path() + "/served/" + name; }
  /// The temporary files of the downloads ("Czo...").
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_temp.Path())) {
      if (entry.path().filename().string().rfind("Czo", 0) == 0) names.push_back(entry.path());
    }
    return names;
  }

  registry::testing::TestHome m_home;
  sys::test::TestFolder m_folder;
  sys::test::TestFolder m_temp;
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_temp.Path()};
  sys::test::ScopedEnv m_locale{"LC_ALL", std::string("en_GB.UTF-8")};
  std::unique_ptr<HttpTestServer> m_server;
};

TEST(HttpHeaders, UserAgentAndAcceptLanguage) {
  EXPECT_EQ(BuildUserAgent(), "Zolm/" + shared::GetModuleVersionString() + "/0");
  const std::string version = shared::GetModuleVersionString();
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3);
  EXPECT_EQ(AcceptLanguageOfLocale("en_GB.UTF-8"), "en-gb, en");
  EXPECT_EQ(AcceptLanguageOfLocale("de_AT@euro"), "de-at, de");
  EXPECT_EQ(AcceptLanguageOfLocale("fr"), "fr");
  EXPECT_EQ(AcceptLanguageOfLocale("C"), "");
  EXPECT_EQ(AcceptLanguageOfLocale(""), "");
}

TEST(HttpTargetUrl, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* url;
    HRESULT code;
  } cases[] = {
      {"http://example.org/a?b=c", S_OK}, {"https://example.org:8443/x", S_OK},
      {"ftp://example.org/a", E_UNEXPECTED}, {"file:///etc/passwd", E_UNEXPECTED},
      {"not a url", E_UNEXPECTED}, {"", E_UNEXPECTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    CMemoryTarget target;
    EXPECT_EQ(CodeOf([&] { target.SetUrl(c.url); return S_OK; }), c.code);
  }
}

TEST_F(HttpSessionTest, FileTargetReceivesTheBodyWithTheRequestDecoration) {
  std::string path;
  {
    CFileTarget target;
    target.SetUrl(m_server->Url("small.txt"));
    CHttpSession session;
    session.AddTarget(&target);
    EXPECT_EQ(session.Run(), S_OK);
    EXPECT_EQ(target.Status(), 200);
    path = target.TempFilePath();
    EXPECT_EQ(transfer::testing::ReadFile(path), "hello download");
    EXPECT_EQ(std::filesystem::path(path).filename().string().substr(0, 3), "Czo");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    struct stat served {};
    ASSERT_EQ(stat(Served("small.txt").c_str(), &served), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, served.st_mtim.tv_sec);  // from Last-Modified
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto requests = m_server->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].version, "HTTP/1.0");
  EXPECT_EQ(requests[0].userAgent, BuildUserAgent());
  EXPECT_EQ(requests[0].acceptLanguage, "en-gb, en");
  EXPECT_EQ(requests[0].pragma, "no-cache");
}

TEST_F(HttpSessionTest, MemoryTargetAndRedirect) {
  CMemoryTarget target;
  target.SetUrl(m_server->Url("redirect/" + m_server->Url("big.bin")));
  CHttpSession session;
  session.AddTarget(&target);
  EXPECT_EQ(session.Run(), S_OK);
  EXPECT_EQ(std::string(target.Buffer().begin(), target.Buffer().end()), PatternBytes(20000, 3));
  EXPECT_EQ(target.Received(), 20000u);

  // A redirect to another scheme than http or https is refused, even to a file that exists.
  CMemoryTarget local;
  local.SetUrl(m_server->Url("redirect/file://" + Served("big.bin")));
  CHttpSession refused;
  refused.AddTarget(&local);
  EXPECT_EQ(CodeOf([&] { return refused.Run(); }), E_FAIL);
  EXPECT_TRUE(local.Buffer().empty());
}

TEST_F(HttpSessionTest, FailedAnswersLeaveNoFile) {
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"404", "status/404/x"},
      {"500", "status/500/x"},
      {"no Content-Length", "nolength/small.txt"},
      {"a connection cut half-way", "cut/big.bin"},
      {"a stalled body", "stall/big.bin"},
      {"a missing file", "missing.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HRESULT code = S_OK;
    {
      CFileTarget target;
      target.SetUrl(m_server->Url(c.path));
      CHttpSession session;
      session.AddTarget(&target);
      code = CodeOf([&] { return session.Run(); });
    }
    EXPECT_EQ(code, E_FAIL);
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(HttpSessionTest, NotModifiedHandsNothingOn) {
  auto progress = com::MakeObject<testing::RecordingProgress<>>();
  CFileTarget target;
  target.SetUrl(m_server->Url("status/304/x"));
  CHttpSession session;
  session.SetProgressSink(progress.Get());
  session.AddTarget(&target);
  EXPECT_EQ(session.Run(), S_OK);
  EXPECT_EQ(target.Status(), 304);
  EXPECT_EQ(target.TempFilePath(), "");
  EXPECT_TRUE(progress->reports.empty());
}

TEST_F(HttpSessionTest, SinkStopsTheRunAfterTheFirstPiece) {
  auto progress = com::MakeObject<testing::RecordingProgress<>>();
  progress->answer = S_FALSE;
  CMemoryTarget target;
  target.SetUrl(m_server->Url("big.bin"));
  target.SetDescription("Downloading the title");
  CHttpSession session;
  session.SetProgressSink(progress.Get());
  session.AddTarget(&target);
  EXPECT_EQ(session.Run(), S_FALSE);
  EXPECT_LE(target.Received(), 4096u);
  ASSERT_EQ(progress->reports.size(), 1u);
  EXPECT_EQ(progress->reports[0].description, L"Downloading the title");
  EXPECT_EQ(progress->reports[0].total, 20000);
}

TEST_F(HttpSessionTest, SeveralTargetsWithASinkRunAHeadPassFirst) {
  auto progress = com::MakeObject<testing::RecordingProgress<>>();
  CFileTarget first;
  CFileTarget second;
  first.SetUrl(m_server->Url("big.bin"));
  second.SetUrl(m_server->Url("small.txt"));
  CHttpSession session;
  session.SetProgressSink(progress.Get());
  session.AddTarget(&first);
  session.AddTarget(&second);
  EXPECT_EQ(session.Run(), S_OK);
  ASSERT_FALSE(progress->reports.empty());
  EXPECT_EQ(progress->reports.front().total, 20014);
  EXPECT_EQ(progress->reports.back().percent, 100);
  for (std::size_t i = 1; i < progress->reports.size(); ++i) {
    EXPECT_GE(progress->reports[i].percent, progress->reports[i - 1].percent);
    EXPECT_LE(progress->reports[i].done - progress->reports[i - 1].done, 4096);
  }
  EXPECT_EQ(transfer::testing::ReadFile(second.TempFilePath()), "hello download");
  std::vector<std::string> methods;
  for (const auto& request : m_server->Requests()) methods.push_back(request.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"HEAD", "HEAD", "GET", "GET"}));
}

TEST_F(HttpSessionTest, HeadPassStatuses) {
  const struct {
    const char* what;
    const char* second;
    HRESULT code;
  } cases[] = {
      {"the second sheet not modified", "status/304/x", S_OK},
      {"the second sheet missing", "status/404/x", E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto progress = com::MakeObject<testing::RecordingProgress<>>();
    CFileTarget first;
    CFileTarget second;
    first.SetUrl(m_server->Url("small.txt"));
    second.SetUrl(m_server->Url(c.second));
    CHttpSession session;
    session.SetProgressSink(progress.Get());
    session.AddTarget(&first);
    session.AddTarget(&second);
    EXPECT_EQ(CodeOf([&] { return session.Run(); }), c.code);
    if (c.code == S_OK) {
      EXPECT_EQ(first.Status(), 200);
      EXPECT_EQ(second.Status(), 304);
      EXPECT_EQ(second.TempFilePath(), "");
    }
  }
}

TEST_F(HttpSessionTest, HttpsIsVerifiedAndNeverRedirectedDownToHttp) {
  if (access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "openssl is missing (Debian package openssl)";
  const std::string cert = m_folder.Path() + "/cert.pem";
  const std::string key = m_folder.Path() + "/key.pem";
  const std::string command =
      "/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  HttpTestServer secure(m_folder.Path() + "/served", m_folder.Path() + "/secure", 0, cert, key);
  std::filesystem::create_directories(m_folder.Path() + "/secure");
  ASSERT_TRUE(secure.Start());
  const auto fetch = [](const std::string& url, CMemoryTarget& target) {
    target.SetUrl(url);
    CHttpSession session;
    session.AddTarget(&target);
    return CodeOf([&] { return session.Run(); });
  };
  CMemoryTarget untrusted;
  EXPECT_EQ(fetch(secure.Url("small.txt"), untrusted), E_FAIL);
  EXPECT_EQ(untrusted.Received(), 0u);

  // Trusted through the settings' certificate file, the same request succeeds...
  settings::WriteSetting(kDownloadSettingsSection, kCaFileValue, com::FromUtf8(cert).c_str());
  CMemoryTarget trusted;
  ASSERT_EQ(fetch(secure.Url("small.txt"), trusted), S_OK);
  EXPECT_EQ(std::string(trusted.Buffer().begin(), trusted.Buffer().end()), "hello download");
  // ...but a redirect from https down to http is refused before anything is asked there.
  const std::size_t plainRequests = m_server->Requests().size();
  CMemoryTarget down;
  EXPECT_EQ(fetch(secure.Url("redirect/" + m_server->Url("small.txt")), down), E_FAIL);
  EXPECT_EQ(down.Received(), 0u);
  EXPECT_EQ(m_server->Requests().size(), plainRequests);
}

} // namespace
} // namespace download
