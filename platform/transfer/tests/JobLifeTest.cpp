// A job's states through the manager: creation, files, cancel, complete, enumeration and the
// callbacks of this process.

#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/core/DiskWrites.h"
#include "platform/transfer/HttpFetch.h"
#include "platform/transfer/tests/TransferTestFixture.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace transfer::testing {
namespace {

// The service calls this object from its own threads while the test reads the results, so the
// counters and the error code are atomic. The thread id is a plain field, and the test reads it
// only after the job is acknowledged.
class RecordingCallback final : public com::ComObject<IBackgroundCopyCallback> {
 public:
  HRESULT JobTransferred(IBackgroundCopyJob* job) override {
    transferred.fetch_add(1);
    // Stored before Complete(), because the test waits for the state that Complete() brings about
    // and then reads this field.
    thread = std::this_thread::get_id();
    return job->Complete();  // a callback may complete the job at once
  }
  HRESULT JobError(IBackgroundCopyJob*, IBackgroundCopyError* error) override {
    BG_ERROR_CONTEXT context;
    HRESULT code;
    error->GetError(&context, &code);
    // The code is stored before the counter goes up, so a test that sees errors at 1 also reads
    // the code that belongs to it.
    errorCode.store(code);
    errors.fetch_add(1);
    return S_OK;
  }
  HRESULT JobModification(IBackgroundCopyJob*, DWORD) override { return S_OK; }

  std::atomic<int> transferred{0};
  std::atomic<int> errors{0};
  std::atomic<HRESULT> errorCode{S_OK};
  std::thread::id thread;
};

TEST_F(TransferTest, NewJobIsSuspendedAndNeedsAFileToResume) {
  StartService(TestSettings());
  GUID id;
  com::ComPtr<IBackgroundCopyJob> job;
  ASSERT_EQ(m_manager->CreateJob(L"Corvane Zolm", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
  BG_JOB_STATE state;
  ASSERT_EQ(job->GetState(&state), S_OK);
  EXPECT_EQ(state, BG_JOB_STATE_SUSPENDED);
  // A job without files has nothing to transfer, so Resume() refuses it instead of queueing it.
  EXPECT_EQ(job->Resume(), BG_E_EMPTY);
  LPOLESTR name = nullptr;
  ASSERT_EQ(job->GetDisplayName(&name), S_OK);
  EXPECT_STREQ(name, L"Corvane Zolm");
  // GetDisplayName hands out a string allocated with the COM task allocator, and the caller has to
  // free it.
  CoTaskMemFree(name);
  BG_JOB_PROGRESS progress{};
  ASSERT_EQ(job->GetProgress(&progress), S_OK);
  EXPECT_EQ(progress.BytesTotal, 0u);
  EXPECT_EQ(progress.FilesTotal, 0u);

  // Each call has one bad argument, so the result shows which check refused it: a scheme that is
  // not served, a local path that is not absolute, and text that is no URL.
  EXPECT_EQ(job->AddFile(L"ftp://example.org/a", L"/tmp/a"), BG_E_PROTOCOL_NOT_AVAILABLE);
  EXPECT_EQ(job->AddFile(L"http://example.org/a", L"relative/a"), E_INVALIDARG);
  EXPECT_EQ(job->AddFile(L"not a url", L"/tmp/a"), E_INVALIDARG);
  EXPECT_EQ(m_manager->CreateJob(L"x", BG_JOB_TYPE_UPLOAD, &id, job.Put()), E_NOTIMPL);
}

TEST_F(TransferTest, CancelEndsTheJobOnceAndDeletesItsPartialFile) {
  // At 600000 bytes, with 0.01 s between the server's pieces, the transfer is still running when
  // the partial file passes 10000 bytes. A small or undelayed file could be finished before
  // Cancel() is reached.
  WriteFile(Served("c.bin"), PatternBytes(600000, 12));
  StartServer(0.01);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("c.bin"), "c.bin");
  ASSERT_TRUE(WaitForPartialBytes("c.bin", 10000));
  EXPECT_EQ(job->Complete(), BG_E_INVALID_STATE);  // still transferring: left running
  BG_JOB_STATE state;
  job->GetState(&state);
  EXPECT_TRUE(state == BG_JOB_STATE_TRANSFERRING || state == BG_JOB_STATE_CONNECTING);
  ASSERT_EQ(job->Cancel(), S_OK);
  EXPECT_EQ(job->Cancel(), BG_E_INVALID_STATE);
  job->GetState(&state);
  EXPECT_EQ(state, BG_JOB_STATE_CANCELLED);
  // The disk is looked at 300 ms after Cancel(), so the test does not demand that the partial file
  // is gone the moment the call returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(PartialPathOf(Local("c.bin"))));
  EXPECT_FALSE(std::filesystem::exists(Local("c.bin")));
  // Still found by id, no longer listed.
  GUID id;
  job->GetId(&id);
  com::ComPtr<IBackgroundCopyJob> again;
  EXPECT_EQ(m_manager->GetJob(id, again.Put()), S_OK);
  com::ComPtr<IEnumBackgroundCopyJobs> jobs;
  ASSERT_EQ(m_manager->EnumJobs(BG_JOB_ENUM_ALL_USERS, jobs.Put()), S_OK);
  // Starts at 1 so that a GetCount that left the variable untouched would fail the comparison with
  // 0.
  ULONG count = 1;
  jobs->GetCount(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(m_manager->GetJob(GUID{1, 2, 3, {}}, again.Put()), BG_E_NOT_FOUND);
}

TEST_F(TransferTest, AFailedFlushAtCompleteKeepsThePartialFileAndReportsIt) {
  WriteFile(Served("flushed.bin"), PatternBytes(200000, 7));
  StartServer();
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("flushed.bin"), "flushed.bin");
  // ERROR is listed as well so that a failed job ends the wait at once instead of using up the
  // whole time limit.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  const std::string partial = PartialPathOf(Local("flushed.bin"));

  // Syncs fail only during this one Complete(). The switch is turned back before any check, so the
  // second Complete() below can succeed and later tests are not affected.
  storage::testing::FailSyncs(true);
  const HRESULT failed = job->Complete();
  storage::testing::FailSyncs(false);
  EXPECT_EQ(failed, STG_E_WRITEFAULT);
  // After the failed flush the data must still be under the partial name and not under the final
  // one. That is what lets the next Complete() finish the job without a new download.
  EXPECT_TRUE(std::filesystem::exists(partial));
  EXPECT_FALSE(std::filesystem::exists(Local("flushed.bin")));
  BG_JOB_STATE state;
  job->GetState(&state);
  EXPECT_EQ(state, BG_JOB_STATE_TRANSFERRED) << "the job waits for another Complete";

  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("flushed.bin")), Md5Sum(Served("flushed.bin")));
  EXPECT_FALSE(std::filesystem::exists(partial));
}

TEST_F(TransferTest, EnumeratorListsJobsInOrderAndFollowsTheContract) {
  StartService(TestSettings());
  GUID ids[3];
  for (GUID& id : ids) {
    com::ComPtr<IBackgroundCopyJob> job;
    ASSERT_EQ(m_manager->CreateJob(L"Corvane Zolm", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
  }
  // Both flag values must give the same three jobs in the order of their creation.
  for (DWORD flags : {DWORD{0}, BG_JOB_ENUM_ALL_USERS}) {
    com::ComPtr<IEnumBackgroundCopyJobs> jobs;
    ASSERT_EQ(m_manager->EnumJobs(flags, jobs.Put()), S_OK);
    ULONG count = 0;
    jobs->GetCount(&count);
    ASSERT_EQ(count, 3u);
    IBackgroundCopyJob* got[4] = {};
    ULONG fetched = 0;
    // By the COM enumerator contract the count pointer may be null only when a single element is
    // asked for. The refused call must not move the position either, since the next call still
    // expects all three jobs.
    EXPECT_EQ(jobs->Next(2, got, nullptr), E_POINTER);
    // Four are asked for and three exist, so the call delivers three and says S_FALSE.
    EXPECT_EQ(jobs->Next(4, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    for (ULONG i = 0; i < fetched; ++i) {
      GUID id;
      got[i]->GetId(&id);
      EXPECT_EQ(id, ids[i]);
      // Next() returns each pointer with a reference that the caller owns.
      got[i]->Release();
    }
    EXPECT_EQ(jobs->Reset(), S_OK);
    // From position 0 the first Skip(2) leaves one of three jobs, so the second cannot skip two
    // and answers S_FALSE.
    EXPECT_EQ(jobs->Skip(2), S_OK);
    EXPECT_EQ(jobs->Skip(2), S_FALSE);
  }
  EXPECT_EQ(m_manager->EnumJobs(2, nullptr), E_POINTER);
}

TEST_F(TransferTest, CallbacksRunOnTheServiceThreadsForTheFlagsSet) {
  WriteFile(Served("cb.bin"), PatternBytes(5000, 13));
  StartServer();
  StartService(TestSettings());
  com::ComPtr<RecordingCallback> callback = com::MakeObject<RecordingCallback>();
  GUID id;
  com::ComPtr<IBackgroundCopyJob> job;
  ASSERT_EQ(m_manager->CreateJob(L"Corvane Zolm", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
  const std::string local = Local("cb.bin");
  const std::string url = m_server->Url("cb.bin");
  ASSERT_EQ(job->AddFile(std::wstring(url.begin(), url.end()).c_str(),
                         std::wstring(local.begin(), local.end()).c_str()), S_OK);
  // The callback and its flags are set before Resume(), as a file of 5000 bytes may be transferred
  // before a later call gets through.
  ASSERT_EQ(job->SetNotifyInterface(callback.Get()), S_OK);
  ASSERT_EQ(job->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR), S_OK);
  ASSERT_EQ(job->Resume(), S_OK);
  // The test itself never calls Complete() on this job. It gets acknowledged only because
  // JobTransferred does so.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_ACKNOWLEDGED}), BG_JOB_STATE_ACKNOWLEDGED);
  EXPECT_EQ(callback->transferred.load(), 1);
  EXPECT_NE(callback->thread, std::this_thread::get_id());
  EXPECT_TRUE(std::filesystem::exists(local));

  // Without the error flag a failed job calls nothing; with it, JobError tells the code.
  auto quiet = StartJob(m_server->Url("status/404/q"), "q");
  // The flags are narrowed before the callback is attached, so the callback is at no time attached
  // with error notices still switched on.
  quiet->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED);
  quiet->SetNotifyInterface(callback.Get());
  ASSERT_EQ(WaitFor(quiet.Get(), {BG_JOB_STATE_ERROR}), BG_JOB_STATE_ERROR);
  auto loud = StartJob(m_server->Url("status/404/l"), "l");
  loud->SetNotifyInterface(callback.Get());
  ASSERT_EQ(WaitFor(loud.Get(), {BG_JOB_STATE_ERROR}), BG_JOB_STATE_ERROR);
  // The error state can be visible before the callback has run, so the counter is polled for up to
  // 200 times 10 ms, about 2 s.
  for (int i = 0; i < 200 && callback->errors.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Leaves time for a surplus call to arrive. A count of exactly 1 then also shows that the quiet
  // job called nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(callback->errors.load(), 1);
  EXPECT_EQ(callback->errorCode.load(), BgHttpError(404));
}

} // namespace
} // namespace transfer::testing
