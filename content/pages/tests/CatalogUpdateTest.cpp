// The catalogue update against HTTP servers on 127.0.0.1: the list-only update at start-up,
// full updates over background jobs of the transfer service, a stop while the update waits
// and its resumption by a new object, and an update whose last job fails. Reports to the
// manager and calls into the navigation manager must arrive on the UI thread.
#include "content/pages/tests/LeafwardenServerRig.h"
// (first: it settles which HWND is which)
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pages/update/CInitialCatalogUpdate.h"
#include "platform/com/EnumGuid.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"

#include <QTest>

#include <thread>

namespace pages::testing {
namespace {

constexpr char kUpdateList[] = R"(<Nerb:PackageCatalogUpdateList xmlns:Nerb="urn:schemas-corvane:nerb">)"
                               R"(<Nerb:PackageCatalogUpdate FileName="PCUpdate2024-1-2-1.xml"/>)"
                               R"(</Nerb:PackageCatalogUpdateList>)";

std::string Installation(const wchar_t* value) { return settings::ReadSettingText(L"Installation", value, ""); }

/// A navigation manager's data sink that also notes the thread of every update file merged.
class ThreadNotingSink final : public download::testing::RecordingSink {
 public:
  std::vector<std::thread::id> mergeThreads;
  HRESULT ProcessPkgCatUpdate(const BYTE* data, ULONG size) override {
    mergeThreads.push_back(std::this_thread::get_id());
    return RecordingSink::ProcessPkgCatUpdate(data, size);
  }
};

class CatalogUpdateAtStartUpTest : public LeafwardenServerRig {
 protected:
  void BeforeStartUp() override {
    const std::wstring base = com::FromUtf8(m_server->Url(""));
    m_noting->templates = m_sink->templates;
    m_noting->templates[L"PackageCatalogUpdateList"] = base + L"list-%s";
    m_noting->templates[L"PackageCatalogUpdate"] = base + L"%s";
    navigation->dataSink = com::ComPtr<INerbDownloadData>(m_noting.Get());
    UseLibraryClass(&com::CreateInstanceOf<navigation::testing::FakeLibrary>);
    for (const wchar_t* value : {L"CatalogUpdated", L"CatalogUpdating", L"InitialCatalogUpdate"})
      settings::WriteSetting(L"Installation", value, L"");
    Serve("list-NULL", kUpdateList);
    Serve("PCUpdate2024-1-2-1.xml", "<first update/>");
  }
  com::ComPtr<ThreadNotingSink> m_noting = com::MakeObject<ThreadNotingSink>();
};

TEST_F(CatalogUpdateAtStartUpTest, TheListOnlyUpdateMergesTheListedFilesOnTheUiThreadAndRecordsItsEnd) {
  ASSERT_TRUE(QTest::qWaitFor([] { return Installation(L"InitialCatalogUpdate") == "2"; }, 20000));
  // The worker's last step after the record is over before the manager lets it go.
  manager->ShutDown();
  EXPECT_EQ(m_noting->calls, (std::vector<std::string>{"PkgCatUpdate:<first update/>"}));
  EXPECT_EQ(m_noting->mergeThreads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
  EXPECT_EQ(Installation(L"CatalogUpdated"), "2024-1-2-1");
  EXPECT_EQ(Installation(L"CatalogUpdating"), "0");
  // A list-only update sends no reports: the view was never held back.
  EXPECT_TRUE(navigation->viewStates.empty());
}

/// What the manager reads while the update's data sink works, for an update object of the test.
class UpdateSideState final : public DownloadSideState {
 public:
  IPathwarden* navigationManager = nullptr;
  INerbDownloadMgr* downloadManager = nullptr;
  CInitialCatalogUpdate* update = nullptr;

  IPathwarden* NavigationManager() const override { return navigationManager; }
  INerbDownloadMgr* DownloadManager() const override { return downloadManager; }
  CDownloadDialog* ActiveDownloadDialog() const override { return nullptr; }
  bool IsCatalogUpdateStopped() const override { return false; }
  bool IsCatalogListAborted() const override { return false; }
  CInitialCatalogUpdate* CatalogUpdate() const override { return update; }
};

/// The codes an update reports, each with the thread it arrived on.
class RecordingResponse final : public ICatalogUpdateResponse {
 public:
  std::vector<long> codes;
  std::vector<std::thread::id> threads;
  long OnCatalogUpdateResponse(long code, long) override {
    codes.push_back(code);
    threads.push_back(std::this_thread::get_id());
    return 1;
  }
};

/// A full update with its own update object: the list comes from one server, the update
/// files from a second one, over the transfer service of this process.
class FullCatalogUpdateTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    if (!transfer::testing::HavePython()) GTEST_SKIP() << "no /usr/bin/python3";
    LeafwardenTest::SetUp();
    for (const char* sub : {"/lists", "/files", "/store"}) std::filesystem::create_directories(m_folder.Path() + sub);
    m_listServer = std::make_unique<HttpTestServer>(m_folder.Path() + "/lists", m_folder.Path(), m_listDelaySeconds);
    m_fileServer = std::make_unique<HttpTestServer>(m_folder.Path() + "/files", m_folder.Path(), m_fileDelaySeconds);
    ASSERT_TRUE(m_listServer->Start());
    ASSERT_TRUE(m_fileServer->Start());
    transfer::ServiceSettings service;
    service.storeFolder = m_folder.Path() + "/store";
    service.retryDelay = std::chrono::milliseconds(200);
    service.pollInterval = std::chrono::milliseconds(20);
    ASSERT_TRUE(transfer::TransferService::Start(service));
    m_serviceCookie = transfer::RegisterServiceClass();
    ASSERT_NE(m_serviceCookie, 0u);
    UseDownloadManagerClass(&com::CreateInstanceOf<download::CDownloadMgr>);
    UseLibraryClass(&com::CreateInstanceOf<navigation::testing::FakeLibrary>);
    std::string gateway = m_listServer->Url("");
    gateway.pop_back();
    settings::WriteSetting(download::kDownloadSettingsSection, download::kGatewayValue, com::FromUtf8(gateway).c_str());
    for (const wchar_t* value : {L"CatalogUpdated", L"CatalogUpdating", L"InitialCatalogUpdate"})
      settings::WriteSetting(L"Installation", value, L"");
    m_sink->templates = {{L"PackageCatalogUpdateList", com::FromUtf8(m_listServer->Url("list-%s"))},
                         {L"PackageCatalogUpdate", com::FromUtf8(m_fileServer->Url("%s"))}};
    navigation->dataSink = com::ComPtr<INerbDownloadData>(m_sink.Get());
    m_side.navigationManager = navigation.Get();
    m_side.downloadManager = m_downloads.Get();
    ASSERT_EQ(m_downloads->Initialize(static_cast<INerbDownloadData*>(m_data.Get())), S_OK);
    WriteFile(m_folder.Path() + "/lists/list-NULL", kUpdateList);
  }
  void TearDown() override {
    if (m_update) {
      m_update->Stop();
      m_update->WaitForWorker();
    }
    m_downloads->Uninitialize();
    m_data->Detach();
    if (m_serviceCookie) CoRevokeClassObject(m_serviceCookie);
    transfer::TransferService::Stop();
    if (m_listServer) m_listServer->Kill();
    if (m_fileServer) m_fileServer->Kill();
    LeafwardenTest::TearDown();
  }

  /// A new update object over the test's download manager, the one the data sink sees.
  CInitialCatalogUpdate& NewUpdate(RecordingResponse& response) {
    if (m_update) m_update->WaitForWorker();
    m_update = com::MakeObject<CInitialCatalogUpdate>(&response, m_downloads.Get());
    m_side.update = m_update.Get();
    return *m_update;
  }
  /// Waits until the update is over (for a limited time), then for its worker.
  static bool Finish(CInitialCatalogUpdate& update) {
    const bool over = QTest::qWaitFor(
        [&] { return update.GetState() == CInitialCatalogUpdate::kDone || update.GetState() == CInitialCatalogUpdate::kFailed; },
        20000);
    if (over) update.WaitForWorker();
    return over;
  }
  void ServeUpdateFile(const std::string& bytes) { WriteFile(m_folder.Path() + "/files/PCUpdate2024-1-2-1.xml", bytes); }
  void ExpectAllOnThisThread(const RecordingResponse& response) const {
    for (const std::thread::id thread : response.threads) EXPECT_EQ(thread, std::this_thread::get_id());
    for (const std::thread::id thread : m_sink->mergeThreads) EXPECT_EQ(thread, std::this_thread::get_id());
  }

  /// The servers' pauses between two pieces of 4096 bytes.
  double m_listDelaySeconds = 0;
  double m_fileDelaySeconds = 0;
  sys::test::TestFolder m_folder;
  /// The download manager's job list, private to the test.
  sys::test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_folder.Path() + "/data"};
  std::unique_ptr<HttpTestServer> m_listServer;
  std::unique_ptr<HttpTestServer> m_fileServer;
  DWORD m_serviceCookie = 0;
  com::ComPtr<ThreadNotingSink> m_sink = com::MakeObject<ThreadNotingSink>();
  UpdateSideState m_side;
  com::ComPtr<download::CDownloadMgr> m_downloads = com::MakeObject<download::CDownloadMgr>();
  com::ComPtr<LeafwardenDownloadData> m_data = com::MakeObject<LeafwardenDownloadData>(m_side);
  com::ComPtr<CInitialCatalogUpdate> m_update;
};

TEST_F(FullCatalogUpdateTest, WithNoPackageInstalledTheUpdateFilesArriveAsBackgroundJobsAndTheUpdateSucceeds) {
  ServeUpdateFile("<first update/>");
  RecordingResponse response;
  CInitialCatalogUpdate& update = NewUpdate(response);
  ASSERT_EQ(update.Start(), 0);
  EXPECT_EQ(update.Start(), 0) << "a second start starts nothing";
  ASSERT_TRUE(Finish(update));
  EXPECT_EQ(response.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateComplete, kCatalogUpdateSucceeded}));
  EXPECT_EQ(m_sink->calls, (std::vector<std::string>{"PkgCatUpdate:<first update/>"}));
  ExpectAllOnThisThread(response);
  EXPECT_EQ(update.GetState(), CInitialCatalogUpdate::kDone);
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "2");
  EXPECT_EQ(Installation(L"CatalogUpdating"), "0");

  // Once the first-run update is over, a full run touches nothing.
  m_sink->calls.clear();
  RecordingResponse again;
  NewUpdate(again).Start();
  ASSERT_TRUE(Finish(*m_update));
  EXPECT_EQ(again.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateSucceeded}));
  EXPECT_TRUE(m_sink->calls.empty());
}

/// Lists and update files arrive slowly: about four seconds for 64 KiB.
class SlowCatalogUpdateTest : public FullCatalogUpdateTest {
 protected:
  SlowCatalogUpdateTest() { m_listDelaySeconds = m_fileDelaySeconds = 0.25; }
};

TEST_F(SlowCatalogUpdateTest, AStopWhileTheListIsFetchedEndsTheUpdateAndKeepsTheListToFetchAgain) {
  std::string list = kUpdateList;
  list.insert(list.rfind("</"), "<!--" + std::string(16 * 4096, '.') + "-->");
  WriteFile(m_folder.Path() + "/lists/list-NULL", list);
  ServeUpdateFile("<first update/>");
  RecordingResponse response;
  CInitialCatalogUpdate& update = NewUpdate(response);
  ASSERT_EQ(update.Start(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return update.GetState() == CInitialCatalogUpdate::kFetchingList; }, 20000));
  EXPECT_FALSE(update.Stop());
  ASSERT_TRUE(Finish(update));
  EXPECT_EQ(response.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateListStopped}));
  EXPECT_EQ(update.GetState(), CInitialCatalogUpdate::kFailed);
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "");
  EXPECT_TRUE(m_sink->calls.empty());
}

TEST_F(SlowCatalogUpdateTest, AStopWhileTheUpdateWaitsKeepsItsListAndANewObjectResumesIt) {
  const std::string file = transfer::testing::PatternBytes(16 * 4096, 7);
  ServeUpdateFile(file);
  RecordingResponse stopped;
  CInitialCatalogUpdate& first = NewUpdate(stopped);
  ASSERT_EQ(first.Start(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.GetState() == CInitialCatalogUpdate::kWaitingForFiles; }, 20000));
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "1");
  EXPECT_FALSE(first.Stop());
  first.WaitForWorker();
  EXPECT_EQ(stopped.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateWaitStopped}));
  EXPECT_EQ(first.GetState(), CInitialCatalogUpdate::kFailed);
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "1");
  EXPECT_TRUE(m_sink->calls.empty());

  // The job goes on meanwhile; the next update object hears of its end.
  RecordingResponse resumed;
  EXPECT_TRUE(NewUpdate(resumed).StartResume());
  ASSERT_TRUE(Finish(*m_update));
  EXPECT_EQ(resumed.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateComplete, kCatalogUpdateSucceeded}));
  EXPECT_EQ(m_sink->calls, (std::vector<std::string>{"PkgCatUpdate:" + file}));
  ExpectAllOnThisThread(resumed);
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "2");
}

TEST_F(FullCatalogUpdateTest, AnUpdateWhoseLastJobFailsStillCompletes) {
  // The update file's server is down until the update waits; then it has no such file, so
  // the job ends in error, which the transfer service reports and nothing else would.
  m_fileServer->Kill();
  RecordingResponse response;
  CInitialCatalogUpdate& update = NewUpdate(response);
  ASSERT_EQ(update.Start(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return update.GetState() == CInitialCatalogUpdate::kWaitingForFiles; }, 20000));
  ASSERT_TRUE(m_fileServer->Start());
  ASSERT_TRUE(Finish(update));
  EXPECT_EQ(response.codes, (std::vector<long>{kCatalogUpdateBegun, kCatalogUpdateComplete, kCatalogUpdateSucceeded}));
  EXPECT_TRUE(m_sink->calls.empty());
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "2");
  // The failed job was cancelled: the download manager lists no job any more.
  com::ComPtr<IEnumGUID> jobs;
  ASSERT_EQ(m_downloads->EnumAsyncJobIDs(jobs.Put()), S_OK);
  GUID id{};
  ULONG fetched = 0;
  EXPECT_NE(jobs->Next(1, &id, &fetched), S_OK);
}

} // namespace
} // namespace pages::testing
