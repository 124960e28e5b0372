/*
 * Runs the transfer service against scratch folders and a local file server, and turns the
 * progress of its jobs into waits with a time limit. StartService must come before StartJob,
 * because StartJob creates its job through m_manager. The wait helpers poll the job or its partial
 * file until a deadline on the steady clock, which changes of the system time do not move.
 */
#include "platform/transfer/tests/TransferTestFixture.h"

#include "platform/transfer/CopyJob.h"
#include "platform/transfer/HttpFetch.h"
#include "platform/transfer/TransferService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace transfer::testing {

void TransferTest::SetUp() {
  // A skip here keeps the test body from running, but GoogleTest still calls TearDown.
  if (!HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing (Debian package python3)";
  for (const char* sub : {"/served", "/downloads", "/store", "/server"}) {
    std::filesystem::create_directory(m_folder.Path() + sub);
  }
}

void TransferTest::TearDown() {
  // The manager is released before its service stops, and the server goes last, so it still
  // answers while the service winds down. After a skipped SetUp there is no server, hence the null
  // check.
  m_manager = nullptr;
  TransferService::Stop();
  if (m_server) m_server->Kill();
}

ServiceSettings TransferTest::TestSettings() const {
  ServiceSettings settings;
  settings.storeFolder = StoreFolder();
  settings.stallTime = std::chrono::milliseconds(1000);
  settings.retryDelay = std::chrono::milliseconds(200);
  settings.pollInterval = std::chrono::milliseconds(20);
  return settings;
}

void TransferTest::StartService(const ServiceSettings& settings) {
  m_manager = nullptr;
  ASSERT_TRUE(TransferService::Start(settings));
  ASSERT_EQ(CreateCopyManager(IBackgroundCopyManager::kIid, m_manager.PutVoid()), S_OK);
}

void TransferTest::StartServer(double delaySeconds, const std::string& cert, const std::string& key) {
  m_server = std::make_unique<HttpTestServer>(m_folder.Path() + "/served", m_folder.Path() + "/server",
                                              delaySeconds, cert, key);
  ASSERT_TRUE(m_server->Start());
}

com::ComPtr<IBackgroundCopyJob> TransferTest::StartJob(const std::string& url, const std::string& name) {
  com::ComPtr<IBackgroundCopyJob> job;
  GUID id;
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(m_manager->CreateJob(L"Test job", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
  // Widens byte by byte, which is right for ASCII text only, so URLs and paths passed here must be
  // ASCII.
  const std::wstring wideUrl(url.begin(), url.end());
  const std::string local = Local(name);
  const std::wstring wideLocal(local.begin(), local.end());
  EXPECT_EQ(job->AddFile(wideUrl.c_str(), wideLocal.c_str()), S_OK);
  EXPECT_EQ(job->Resume(), S_OK);
  return job;
}

BG_JOB_STATE TransferTest::WaitFor(IBackgroundCopyJob* job, std::initializer_list<BG_JOB_STATE> states,
                                   double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  BG_JOB_STATE state = BG_JOB_STATE_QUEUED;
  // The state is read at least once, even with a limit of zero. On a timeout the last state seen
  // is returned, so callers must compare the result. A state that lasts less than the 10 ms
  // between two reads can be missed.
  do {
    job->GetState(&state);
    if (std::find(states.begin(), states.end(), state) != states.end()) return state;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return state;
}

HRESULT TransferTest::ErrorOf(IBackgroundCopyJob* job) {
  com::ComPtr<IBackgroundCopyError> error;
  // S_OK stands for a job that has no error to give.
  if (FAILED(job->GetError(error.Put()))) return S_OK;
  BG_ERROR_CONTEXT context;
  HRESULT code = S_OK;
  error->GetError(&context, &code);
  return code;
}

bool TransferTest::WaitForPartialBytes(const std::string& name, std::size_t bytes, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const std::string partial = PartialPathOf(Local(name));
  do {
    // The partial file may not exist yet. The error_code overload reports that without throwing,
    // and the loop tries again.
    std::error_code ignored;
    const auto size = std::filesystem::file_size(partial, ignored);
    if (!ignored && size > bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

} // namespace transfer::testing
