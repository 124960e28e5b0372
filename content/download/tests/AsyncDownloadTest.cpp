// Background requests over the real transfer service of this process: every kind of job
// started, found again, transferred from the test's server and handed to a recording data
// sink; progress, completion checks, cancelling, the list kept in step with the service at
// start-up, and a job whose process was killed handed on by the next one.

#include "content/download/CAsyncJobList.h"
#include "content/download/CBitsJobManager.h"
#include "content/download/CDownloadMgr.h"
#include "content/download/CGuidEnumerator.h"
#include "content/download/CServerUrl.h"
#include "content/download/HttpSession.h"
#include "content/download/JobFolders.h"
#include "content/download/tests/FakePackageStore.h"
#include "content/download/tests/RecordingProgress.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/WinReg.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// SpawnHelper passes this environment on, so the helper process runs with the same XDG_DATA_HOME
// as the test and uses the same job list.
extern char** environ;

namespace download {
namespace {

using testing::FakePackageStore;
using testing::RecordingSink;
using transfer::testing::HttpTestServer;
using transfer::testing::WriteFile;

const auto kAsync = NERB_DOWNLOAD_MODE_ASYNC;

/// A progress sink that records its reports and also takes the service's notifications.
class RecordingJobProgress : public testing::RecordingProgress<IBackgroundCopyCallback> {
 public:
  // Atomic so that a notification arriving on another thread can raise it while the test's thread
  // polls it.
  std::atomic<int> transferred{0};

  HRESULT JobTransferred(IBackgroundCopyJob*) override {
    ++transferred;
    return S_OK;
  }
  HRESULT JobError(IBackgroundCopyJob*, IBackgroundCopyError*) override { return S_OK; }
  HRESULT JobModification(IBackgroundCopyJob*, DWORD) override { return S_OK; }
};

/// Waits up to 20 s for `done`.
template <class F>
bool WaitUntil(F&& done) {
  // 1000 rounds of 20 ms. The condition is tested before the first sleep, so one that already
  // holds costs no wait; the time `done` itself takes comes on top.
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Each test gets its own folder, HTTP server, transfer service and job list, and a manager
// initialized on a recording sink. Tests that need a second manager make one on the same sink and
// folder, which plays the next start of the program.
class AsyncDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before anything is started, but gtest still runs TearDown, which
    // is why that checks the cookies against 0.
    if (!transfer::testing::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing (Debian package python3)";
    for (const char* sub : {"/served", "/store", "/server", "/data"}) {
      std::filesystem::create_directories(m_folder.Path() + sub);
    }
    m_server = std::make_unique<HttpTestServer>(m_folder.Path() + "/served", m_folder.Path() + "/server");
    ASSERT_TRUE(m_server->Start());
    transfer::ServiceSettings settings;
    settings.storeFolder = StoreFolder();
    // The short intervals make jobs settle well within the 20 s of WaitUntil.
    settings.retryDelay = std::chrono::milliseconds(200);
    settings.pollInterval = std::chrono::milliseconds(20);
    ASSERT_TRUE(transfer::TransferService::Start(settings));
    m_serviceCookie = transfer::RegisterServiceClass();
    ASSERT_NE(m_serviceCookie, 0u);
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<FakePackageStore>();
    // Until the cookie is revoked, creating this class inside the process yields the fake store,
    // so no real one has to be installed.
    ASSERT_EQ(CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_storeCookie),
              S_OK);
    const std::wstring base = Base();
    // Each %s takes one value: for the code Song_1 the PackageDownload entry becomes the server's
    // address followed by "Song_1.pkg". The style sheet entries take browser version, language and
    // timestamp, as in "xslt-6.5-0x0409-NULL".
    m_sink->templates = {
        {L"PurchasedPackageList", base + L"purchased-%s"},
        {L"PackageDownload", base + L"%s.pkg"},
        {L"FreeCMLEntry", base + L"%s.cml"},
        {L"PackageCatalogUpdateList", base + L"list-%s"},
        {L"PackageCatalogUpdate", base + L"%s"},
        {L"XSLTStyleSheet", base + L"xslt-%s-%s-%s"},
        {L"CSSStyleSheet", base + L"css-%s-%s-%s"},
    };
    std::string gateway = m_server->Url("");
    // The address ends in a slash, which the templates above rely on; the gateway setting is
    // stored without it.
    gateway.pop_back();
    settings::WriteSetting(kDownloadSettingsSection, kGatewayValue, com::FromUtf8(gateway).c_str());
    // This version turns up in the style sheet names that the tests serve, so the two have to be
    // changed together.
    registry::WriteString(HKEY_LOCAL_MACHINE, kBrowserVersionKey, kBrowserVersionValue, "6.5");
    // Comes last because Initialize already compares the job list with the service, and the
    // settings and templates have to be in place before requests are made.
    ASSERT_EQ(m_mgr->Initialize(m_document.Get()), S_OK);
  }

  void TearDown() override {
    // The manager lets go first, while the service and the classes it works with still exist; the
    // service itself is stopped last.
    m_mgr->Uninitialize();
    if (m_storeCookie != 0) CoRevokeClassObject(m_storeCookie);
    if (m_serviceCookie != 0) CoRevokeClassObject(m_serviceCookie);
    transfer::TransferService::Stop();
  }

  std::wstring Base() const { return com::FromUtf8(m_server->Url("")); }
  std::string StoreFolder() const { return m_folder.Path() + "/store"; }
  void Serve(const std::string& name, const std::string& bytes) {
    WriteFile(m_folder.Path() + "/served/" + name, bytes);
  }
  /// Points the package requests at a port where nobody listens: the job keeps retrying.
  void ServeNothing() { m_sink->templates[L"PackageDownload"] = L"http://127.0.0.1:9/%s"; }
  // An error counts as "not yet", just like S_FALSE, so an unknown id waits out the full time and
  // then fails.
  bool WaitTransferred(const GUID& id) {
    return WaitUntil([&] { return m_mgr->CheckAsyncJobCompletion(id) == S_OK; });
  }
  // Reads the list file anew on each call, so it shows what was saved and not what a manager holds
  // in memory. The list object holds a lock while it lives and is therefore kept local to this
  // function.
  std::vector<GUID> Records() {
    CAsyncJobList list;
    OpenJobList(list);
    CGuidArray ids;
    list.GetJobIds(ids);
    return std::vector<GUID>(ids.data, ids.data + ids.count);
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error code a missing folder gives an empty range instead of an exception, so it
    // counts as having no files.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() + "/data/zolm/Downloads/Temp", ignored)) {
      names.push_back(entry.path().filename());
    }
    return names;
  }
  // Starts a job that stays unfinished. The changed template remains for the rest of the test, so
  // packages that are meant to arrive must be requested before the first call.
  GUID StuckPackage(const wchar_t* code) {
    ServeNothing();
    GUID id{};
    // EXPECT and not ASSERT, since ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_EQ(m_mgr->DownloadPkg(code, L"stuck.pkg", kAsync, nullptr, &id), S_OK);
    return id;
  }

  registry::testing::TestHome m_home;
  sys::test::TestFolder m_folder;
  // Must stand after m_folder, whose path its initializer uses.
  sys::test::ScopedEnv m_data{"XDG_DATA_HOME", m_folder.Path() + "/data"};
  sys::test::ScopedEnv m_locale{"LC_ALL", std::string("en_US.UTF-8")};
  std::unique_ptr<HttpTestServer> m_server;
  DWORD m_serviceCookie = 0;
  DWORD m_storeCookie = 0;
  com::ComPtr<RecordingSink> m_sink = com::MakeObject<RecordingSink>();
  // The sink itself plays the document that Initialize is given. Must stand after m_sink.
  com::ComPtr<IUnknown> m_document{static_cast<IUnknown*>(m_sink.Get())};
  com::ComPtr<CDownloadMgr> m_mgr = com::MakeObject<CDownloadMgr>();
};

// Takes eight jobs of seven kinds through their whole life: requested, asked for again,
// transferred, handed on in one call, and gone together with their records and temp files.
TEST_F(AsyncDownloadTest, EveryKindIsFoundAgainTransferredAndHandedOn) {
  // The query is part of the served file's name. An empty timestamp in the request reaches the URL
  // as the word NULL.
  Serve("index.html?languageid=0x0409&timestamp=NULL", "config");
  Serve("purchased-NULL", "purchased");
  Serve("Song_1.pkg", "package one");
  Serve("Song_2.pkg", "package two");
  Serve("Song_1.cml", "cml");
  Serve("list-NULL", "list");
  Serve("update_1", "update");
  Serve("xslt-6.5-0x0409-NULL", "<xsl/>");
  Serve("css-6.5-0x0409-NULL", "body{}");
  auto notified = com::MakeObject<RecordingJobProgress>();
  GUID config{}, purchased{}, pkg{}, pkg2{}, cml{}, list{}, update{}, sheets{};
  ASSERT_EQ(m_mgr->DownloadServerConfig(L"", kAsync, nullptr, &config), S_OK);
  ASSERT_EQ(m_mgr->DownloadPurchasedPkgList(kAsync, nullptr, &purchased), S_OK);
  ASSERT_EQ(m_mgr->DownloadPkg(L"Song_1", L"song.pkg", kAsync, nullptr, &pkg), S_OK);
  ASSERT_EQ(m_mgr->DownloadPkgConfig(L"Song_1", NERB_PKG_CONFIG_MODE_FREE, kAsync, nullptr, &cml), S_OK);
  ASSERT_EQ(m_mgr->DownloadPkgCatUpdateList(nullptr, kAsync, nullptr, &list), S_OK);
  ASSERT_EQ(m_mgr->DownloadPkgCatUpdate(L"update_1", kAsync, notified.Get(), &update), S_OK);
  ASSERT_EQ(m_mgr->DownloadStyleSheets(L"", nullptr, kAsync, nullptr, &sheets), S_OK);

  // The same requests again find the recorded jobs, whatever their other values.
  const struct {
    const char* what;
    std::function<HRESULT(GUID*)> call;
    GUID first;
  } again[] = {
      {"server configuration", [&](GUID* id) { return m_mgr->DownloadServerConfig(L"2024-01-01T00:00:00.000", kAsync, nullptr, id); }, config},
      {"purchased list", [&](GUID* id) { return m_mgr->DownloadPurchasedPkgList(kAsync, nullptr, id); }, purchased},
      {"package, another file name", [&](GUID* id) { return m_mgr->DownloadPkg(L"Song_1", L"other.pkg", kAsync, nullptr, id); }, pkg},
      {"free configuration", [&](GUID* id) { return m_mgr->DownloadPkgConfig(L"Song_1", NERB_PKG_CONFIG_MODE_FREE, kAsync, nullptr, id); }, cml},
      {"update list", [&](GUID* id) { return m_mgr->DownloadPkgCatUpdateList(L"x", kAsync, nullptr, id); }, list},
      {"update", [&](GUID* id) { return m_mgr->DownloadPkgCatUpdate(L"update_1", kAsync, notified.Get(), id); }, update},
      {"style sheets", [&](GUID* id) { return m_mgr->DownloadStyleSheets(nullptr, nullptr, kAsync, nullptr, id); }, sheets},
  };
  for (const auto& c : again) {
    SCOPED_TRACE(c.what);
    GUID id{};
    // S_FALSE tells a job that was found from a new one, which gives S_OK. It doesn't matter
    // whether the transfer has finished by now, because the record stays until the job is handed
    // on.
    EXPECT_EQ(c.call(&id), S_FALSE);
    EXPECT_EQ(id, c.first);
  }
  // Another package code is another job.
  ASSERT_EQ(m_mgr->DownloadPkg(L"Song_2", L"two.pkg", kAsync, nullptr, &pkg2), S_OK);
  EXPECT_NE(pkg2, pkg);
  // The seven first requests and Song_2. The repeated requests added nothing, and the style sheets
  // take one record for their two files.
  EXPECT_EQ(Records().size(), 8u);

  for (const GUID& id : {config, purchased, pkg, pkg2, cml, list, update, sheets}) {
    ASSERT_TRUE(WaitTransferred(id)) << com::GuidToString(id);
  }
  // The update's progress sink took the service's notification as well.
  EXPECT_TRUE(WaitUntil([&] { return notified->transferred > 0; }));
  auto progress = com::MakeObject<RecordingJobProgress>();
  // GUID_NULL asks for all transferred jobs at once instead of a single one.
  ASSERT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, progress.Get()), S_OK);

  std::vector<std::string> calls = m_sink->calls;
  // Sorted so that the check does not depend on the order in which the jobs are handed on.
  std::sort(calls.begin(), calls.end());
  // Eight jobs leave nine entries because the style sheet job delivers a CSS and an XSLT file. The
  // name song.pkg, not other.pkg, shows that the first request's file name is kept when a later
  // one finds the job.
  EXPECT_EQ(calls, (std::vector<std::string>{"Pkg(song.pkg):package one", "Pkg(two.pkg):package two",
                                             "PkgCatUpdate:update", "PkgCatUpdateList:list",
                                             "PkgConfig:cml", "PurchasedPkgList:purchased",
                                             "ServerConfig:config", "StyleSheets.css:body{}",
                                             "StyleSheets.xslt:<xsl/>"}));
  const std::regex tempName(".*/Downloads/Temp/\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\\.tmp");
  for (const std::string& file : m_sink->files) {
    EXPECT_TRUE(std::regex_match(file, tempName)) << file;
    // The sink could read the file during its call, as the recorded contents show, but it is
    // deleted afterwards. A sink that wants to keep the data has to copy it before returning.
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
  }
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_TRUE(Records().empty());
  std::vector<LONG> percents;
  for (const testing::ProgressReport& r : progress->reports) percents.push_back(r.percent);
  // After job i of 8 the report is i * 100 / 8 in whole numbers: 12.5 becomes 12, 37.5 becomes 37,
  // and the last one is exactly 100.
  EXPECT_EQ(percents, (std::vector<LONG>{12, 25, 37, 50, 62, 75, 87, 100}));
  // Nothing is left to hand on.
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, nullptr), S_FALSE);
  // Having no jobs at all is S_FALSE, not an error.
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(GUID_NULL), S_FALSE);
}

TEST_F(AsyncDownloadTest, ThreeJobsReportAThirdEachAndOnlyTransferredOnesAreHandedOn) {
  Serve("A.pkg", "a");
  Serve("B.pkg", "b");
  Serve("C.pkg", "c");
  GUID ids[3];
  const wchar_t* codes[] = {L"A", L"B", L"C"};
  for (int i = 0; i < 3; ++i) {
    // The codes must differ: a second request for the same code would find the first job and
    // return S_FALSE.
    ASSERT_EQ(m_mgr->DownloadPkg(codes[i], L"f", kAsync, nullptr, &ids[i]), S_OK);
  }
  for (const GUID& id : ids) ASSERT_TRUE(WaitTransferred(id));
  // Started only after the three transfers are done, because it points the package template at the
  // dead port.
  const GUID stuck = StuckPackage(L"D");
  // The completion check tells a running job (S_FALSE) from an unknown id (E_INVALIDARG), while
  // handing on refuses both with E_INVALIDARG.
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(stuck), S_FALSE);
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(stuck, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(GUID{1, 2, 3, {}}), E_INVALIDARG);
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID{1, 2, 3, {}}, nullptr), E_INVALIDARG);
  // The refused calls did not touch the three transferred jobs that were waiting.
  EXPECT_TRUE(m_sink->calls.empty());

  auto progress = com::MakeObject<RecordingJobProgress>();
  ASSERT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, progress.Get()), S_OK);
  ASSERT_EQ(progress->reports.size(), 3u);
  // The stuck job is left out of the total, so the steps are 100 / 3, 200 / 3 and 300 / 3, cut to
  // whole numbers. Had it counted, the first report would be 25.
  const LONG expected[] = {33, 66, 100};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(progress->reports[i].description, L"Installing downloaded files");
    EXPECT_EQ(progress->reports[i].percent, expected[i]);
    // The reports count jobs and not bytes, so both byte values are -1.
    EXPECT_EQ(progress->reports[i].done, -1);
    EXPECT_EQ(progress->reports[i].total, -1);
  }
  EXPECT_EQ(m_sink->calls.size(), 3u);
  EXPECT_EQ(Records(), std::vector<GUID>{stuck});  // the running job stays
}

TEST_F(AsyncDownloadTest, SinkThatStopsTheHandingOnLeavesTheRestForLater) {
  Serve("A.pkg", "a");
  Serve("B.pkg", "b");
  GUID a{}, b{};
  ASSERT_EQ(m_mgr->DownloadPkg(L"A", L"f", kAsync, nullptr, &a), S_OK);
  ASSERT_EQ(m_mgr->DownloadPkg(L"B", L"f", kAsync, nullptr, &b), S_OK);
  ASSERT_TRUE(WaitTransferred(a));
  ASSERT_TRUE(WaitTransferred(b));
  auto progress = com::MakeObject<RecordingJobProgress>();
  progress->answer = S_FALSE;
  // The sink's S_FALSE ends the loop after the job just handed on and becomes the result of the
  // call. The other job keeps its record and can be handed on by a later call.
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, progress.Get()), S_FALSE);
  EXPECT_EQ(m_sink->calls.size(), 1u);
  EXPECT_EQ(Records().size(), 1u);
  // A failing data sink: the job is gone, its result is the answer.
  m_sink->processResult = E_ACCESSDENIED;
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, nullptr), E_ACCESSDENIED);
  EXPECT_TRUE(Records().empty());
  // A failed delivery is not repeated: record and temp file are both gone, so the package would
  // have to be downloaded again.
  EXPECT_TRUE(TempFiles().empty());
  // Without a data sink nothing is looked at.
  EXPECT_EQ(m_mgr->Uninitialize(), S_OK);
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, nullptr), E_UNEXPECTED);
}

TEST_F(AsyncDownloadTest, TransferredJobWithoutARecordIsCancelled) {
  Serve("loose.bin", "loose");
  CBitsFilePair pair;
  const std::string url = m_server->Url("loose.bin");
  const std::string local = MakeJobTempFileName();
  pair.SetRemoteUrl(url.c_str());
  pair.SetLocalName(local.c_str());
  // Going straight to the job manager creates a job that the service knows but the job list
  // doesn't.
  CBitsJobManager manager;
  manager.AddJobFile(&pair);
  GUID loose{};
  manager.CreateDownloadJob("not recorded", &loose, nullptr);
  // The completion check finds the job although it has no record.
  ASSERT_TRUE(WaitTransferred(loose));
  // The call still succeeds when all it did was to get rid of a job: without a record nobody can
  // tell which kind of file it holds, so the sink gets nothing.
  EXPECT_EQ(m_mgr->ProcessCompletedAsyncJob(GUID_NULL, nullptr), S_OK);
  EXPECT_TRUE(m_sink->calls.empty());
  // A cancelled job reports BITS_JOB_FAILED; the tests below rely on this too.
  EXPECT_EQ(manager.GetJobStatus(loose), BITS_JOB_FAILED);
  EXPECT_FALSE(std::filesystem::exists(local));
}

TEST_F(AsyncDownloadTest, InitializeCancelsUnrecordedJobsAndDropsRecordsWithoutJobs) {
  const GUID kept = StuckPackage(L"Kept");
  const GUID unknownJob = com::GuidLiteral("{0000000A-1111-2222-3333-444444444444}");
  {
    // The inner block ends the list's life, and with it the lock, before Initialize opens the same
    // file.
    CAsyncJobList list;
    OpenJobList(list);
    // A record whose id the service has never seen.
    list.AddServerConfigJob(unknownJob, com::FromUtf8(MakeJobTempFileName()).c_str());
    list.SaveList();
  }
  CBitsFilePair pair;
  // Nobody listens on this port, so the job can't finish before the second manager starts.
  pair.SetRemoteUrl("http://127.0.0.1:9/unrecorded");
  const std::string local = MakeJobTempFileName();
  pair.SetLocalName(local.c_str());
  CBitsJobManager manager;
  manager.AddJobFile(&pair);
  GUID unrecorded{};
  manager.CreateDownloadJob("not recorded", &unrecorded, nullptr);

  // Stands for the next start of the program. The fixture's own manager was initialized before any
  // of these jobs existed, so its comparison had nothing to do.
  auto next = com::MakeObject<CDownloadMgr>();
  ASSERT_EQ(next->Initialize(m_document.Get()), S_OK);
  EXPECT_EQ(manager.GetJobStatus(unrecorded), BITS_JOB_FAILED);
  // A job that keeps retrying counts as running, so Initialize leaves it alone.
  EXPECT_EQ(manager.GetJobStatus(kept), BITS_JOB_RUNNING);
  // Only this id is known to both sides. The unrecorded job was missing from the list and the
  // unknown id from the service, and each was removed from the side that had it.
  EXPECT_EQ(Records(), std::vector<GUID>{kept});
  EXPECT_EQ(next->Uninitialize(), S_OK);
}

TEST_F(AsyncDownloadTest, ProgressAndASinkThatCancelsTheJob) {
  const GUID id = StuckPackage(L"Slow");
  auto progress = com::MakeObject<RecordingJobProgress>();
  // GUID_NULL is refused here, unlike in the completion, hand-on and cancel calls, because
  // progress is reported for one job.
  EXPECT_EQ(m_mgr->NotifyAsyncJobProgress(GUID_NULL, progress.Get()), E_INVALIDARG);
  EXPECT_EQ(m_mgr->NotifyAsyncJobProgress(id, nullptr), E_POINTER);
  EXPECT_EQ(m_mgr->NotifyAsyncJobProgress(GUID{4, 5, 6, {}}, progress.Get()), E_INVALIDARG);
  EXPECT_TRUE(progress->reports.empty());

  ASSERT_EQ(m_mgr->NotifyAsyncJobProgress(id, progress.Get()), S_OK);
  ASSERT_EQ(progress->reports.size(), 1u);
  EXPECT_EQ(progress->reports[0].description, L"Downloading the title");
  // The server is never reached, so the size stays unknown: the total is -1 and the percentage 0.
  EXPECT_EQ(progress->reports[0].percent, 0);
  EXPECT_EQ(progress->reports[0].total, -1);
  // An error from the sink goes back to the caller but leaves the job alone, as the next progress
  // call with the same id shows. S_FALSE is the answer that cancels.
  progress->answer = E_ABORT;
  EXPECT_EQ(m_mgr->NotifyAsyncJobProgress(id, progress.Get()), E_ABORT);
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(id), S_FALSE);

  progress->answer = S_FALSE;
  EXPECT_EQ(m_mgr->NotifyAsyncJobProgress(id, progress.Get()), S_FALSE);
  // A cancelled job gives the same answer as a running one, not the E_INVALIDARG of an id that
  // never existed, so it is the empty list below that proves the cancelling.
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(id), S_FALSE);  // cancelled: never complete
  EXPECT_TRUE(Records().empty());
}

TEST_F(AsyncDownloadTest, CancellingOneAllAndUnknownJobs) {
  EXPECT_EQ(m_mgr->CheckAsyncJobCompletion(GUID_NULL), S_FALSE);  // no own jobs
  // The record is written after the fixture's Initialize, which would otherwise have dropped it
  // for having no job.
  const GUID unknownJob = com::GuidLiteral("{0000000B-1111-2222-3333-444444444444}");
  {
    CAsyncJobList list;
    OpenJobList(list);
    list.AddServerConfigJob(unknownJob, com::FromUtf8(MakeJobTempFileName()).c_str());
    list.SaveList();
  }
  EXPECT_EQ(m_mgr->CancelAsyncJob(unknownJob), E_INVALIDARG);
  EXPECT_TRUE(Records().empty());  // removed all the same

  const GUID one = StuckPackage(L"One");
  const GUID two = StuckPackage(L"Two");
  const GUID three = StuckPackage(L"Three");
  EXPECT_EQ(m_mgr->CancelAsyncJob(one), S_OK);
  // Once cancelled, a job is refused like an unknown one.
  EXPECT_EQ(m_mgr->CancelAsyncJob(one), E_INVALIDARG);
  EXPECT_EQ(Records(), (std::vector<GUID>{two, three}));
  // GUID_NULL cancels all that are left, here the second and the third.
  EXPECT_EQ(m_mgr->CancelAsyncJob(GUID_NULL), S_OK);
  EXPECT_TRUE(Records().empty());
  CBitsJobManager manager;
  for (const GUID& id : {one, two, three}) EXPECT_EQ(manager.GetJobStatus(id), BITS_JOB_FAILED);
  com::ComPtr<IEnumGUID> jobs;
  ASSERT_EQ(m_mgr->EnumAsyncJobIDs(jobs.Put()), S_OK);
  GUID next{};
  // S_FALSE for a single requested id means the enumeration is empty: cancelled jobs are not
  // listed, even though their status can still be asked for above.
  EXPECT_EQ(jobs->Next(1, &next, nullptr), S_FALSE);
}

TEST_F(AsyncDownloadTest, EnumerationListsTheServiceJobsWithoutAList) {
  const GUID first = StuckPackage(L"First");
  const GUID second = StuckPackage(L"Second");
  // With the list file gone, the ids can only come from the service.
  std::filesystem::remove(m_folder.Path() + "/data/zolm/Downloads/Downloads.xml");
  EXPECT_EQ(m_mgr->EnumAsyncJobIDs(nullptr), E_POINTER);
  com::ComPtr<IEnumGUID> jobs;
  ASSERT_EQ(m_mgr->EnumAsyncJobIDs(jobs.Put()), S_OK);
  // Room for one more than there are jobs: S_FALSE together with a count of 2 shows that the end
  // was reached.
  GUID listed[3]{};
  ULONG fetched = 0;
  EXPECT_EQ(jobs->Next(3, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  std::vector<GUID> ids(listed, listed + 2);
  // Both sides are sorted because the order of the service's jobs is not part of the check.
  std::sort(ids.begin(), ids.end());
  std::vector<GUID> expected{first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
}

// Follows one position through a, b and c: a refused call leaves it, Next and Skip move it, Clone
// copies it and Reset puts it back to the start.
TEST(GuidEnumerator, FollowsTheEnumeratorContract) {
  const GUID a{1, 0, 0, {}}, b{2, 0, 0, {}}, c{3, 0, 0, {}};
  auto all = com::MakeObject<CGuidEnumerator>(std::vector<GUID>{a, b, c});
  GUID out[4]{};
  ULONG fetched = 9;
  EXPECT_EQ(all->Next(1, nullptr, nullptr), E_POINTER);
  // The count may be null only when a single element is requested; with two the caller could not
  // tell how many it got.
  EXPECT_EQ(all->Next(2, out, nullptr), E_POINTER);
  // Still the first element, so the two refused calls did not move the position.
  EXPECT_EQ(all->Next(1, out, nullptr), S_OK);
  EXPECT_EQ(out[0], a);
  com::ComPtr<IEnumGUID> clone;
  ASSERT_EQ(all->Clone(clone.Put()), S_OK);
  EXPECT_EQ(all->Skip(1), S_OK);
  // Skip passed over b, so only c is left of the four requested. A short result is S_FALSE, with
  // the real number in the count.
  EXPECT_EQ(all->Next(4, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(out[0], c);
  // Nothing is left to skip, which is S_FALSE and not an error.
  EXPECT_EQ(all->Skip(1), S_FALSE);
  EXPECT_EQ(clone->Next(2, out, &fetched), S_OK);  // the clone kept its place
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(out[0], b);
  EXPECT_EQ(out[1], c);
  EXPECT_EQ(all->Reset(), S_OK);
  EXPECT_EQ(all->Next(1, out, &fetched), S_OK);
  EXPECT_EQ(out[0], a);
}

/// Runs the download helper with stdout into a pipe (its first line is read) and stderr into
/// `logFile`.
pid_t SpawnHelper(std::vector<std::string> args, const std::string& logFile, std::string* firstLine) {
  args.insert(args.begin(), std::string(ZOLM_BIN_DIR) + "/download_job_helper");
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which therefore must not be changed or resized
  // from here until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  // posix_spawn finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child the pipe's write end becomes stdout, its read end is closed and stderr goes to
  // the log file.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of -1. The caller recognizes a failed start by the
  // pid -1; otherwise it has to wait for the child.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end, or fgets would never see the end of the output when
  // the helper exits without printing a line.
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[128] = {};
  if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
    *firstLine = line;
    // Leaves the bare id, which the caller parses as a GUID.
    if (!firstLine->empty() && firstLine->back() == '\n') firstLine->pop_back();
  }
  if (out != nullptr) std::fclose(out);
  return pid;
}

TEST_F(AsyncDownloadTest, JobOfAKilledProcessIsHandedOnByTheNext) {
  Serve("Killed.pkg", "from the first process");
  std::string line;
  const pid_t helper = SpawnHelper({StoreFolder(), com::ToUtf8(Base()) + "%s.pkg"},
                                   m_folder.Path() + "/helper.log", &line);
  ASSERT_GT(helper, 0);
  // SpawnHelper returned only after reading the helper's first line, so the job's id is already
  // out. SIGKILL can't be caught, so the helper gets no chance to tidy up.
  kill(helper, SIGKILL);
  int status = 0;
  // After this the helper is surely gone, and no zombie is left behind.
  waitpid(helper, &status, 0);
  const std::optional<GUID> id = com::ParseGuid(line);
  ASSERT_TRUE(id) << "helper said: " << line;

  auto next = com::MakeObject<CDownloadMgr>();
  ASSERT_EQ(next->Initialize(m_document.Get()), S_OK);  // the recorded job stays
  ASSERT_TRUE(WaitUntil([&] { return next->CheckAsyncJobCompletion(*id) == S_OK; }));
  EXPECT_EQ(next->ProcessCompletedAsyncJob(GUID_NULL, nullptr), S_OK);
  // The file name killed.pkg is not given anywhere in this process: it has come over from the
  // helper together with the job.
  EXPECT_EQ(m_sink->calls, std::vector<std::string>{"Pkg(killed.pkg):from the first process"});
  EXPECT_EQ(next->Uninitialize(), S_OK);
}

} // namespace
} // namespace download
