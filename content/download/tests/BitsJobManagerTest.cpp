// The door to the transfer service: own jobs by name, states, progress, creation failures.

#include "content/download/CBitsJobManager.h"
#include "content/download/tests/DownloadErrorCode.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace download {
namespace {

using testing::CodeOf;

class BitsJobManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(m_home.Folder() + "/store");
    transfer::ServiceSettings settings;
    settings.storeFolder = m_home.Folder() + "/store";
    settings.workers = 0;  // the states these tests set stay as they are
    m_service = transfer::TransferService::Start(settings);
    ASSERT_TRUE(m_service);
    m_cookie = transfer::RegisterServiceClass();
    ASSERT_NE(m_cookie, 0u);
    ASSERT_EQ(com::CreateInstance(CLSID_BackgroundCopyManager, m_manager), S_OK);
  }
  void TearDown() override {
    m_manager = nullptr;
    if (m_cookie != 0) CoRevokeClassObject(m_cookie);
    m_service.reset();
    transfer::TransferService::Stop();
  }
  GUID RawJob(const wchar_t* name) {
    GUID id;
    com::ComPtr<IBackgroundCopyJob> job;
    EXPECT_EQ(m_manager->CreateJob(name, BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
    return id;
  }
  void SetState(const GUID& id, BG_JOB_STATE state) {
    ASSERT_EQ(m_service->Change(id, [&](transfer::JobRecord& job) {
      job.state = state;
      if (transfer::IsEnded(state)) job.endedAtMs = transfer::NowMs();
      return S_OK;
    }), S_OK);
  }

  registry::testing::TestHome m_home;
  std::shared_ptr<transfer::TransferService> m_service;
  DWORD m_cookie = 0;
  com::ComPtr<IBackgroundCopyManager> m_manager;
};

TEST(BitsJobManagerAbsent, FirstOperationRaisesNoInterface) {
  registry::testing::TestHome home;
  CBitsJobManager manager;
  CGuidArray ids;
  EXPECT_EQ(CodeOf([&] { manager.GetOwnJobIds(ids, nullptr); }), E_NOINTERFACE);
}

TEST_F(BitsJobManagerTest, OnlyJobsNamedExactlyAreOwn) {
  const GUID own = RawJob(kOwnJobName);
  const GUID other = RawJob(L"corvane zolm");
  RawJob(L"Another program");
  CBitsJobManager manager;
  CGuidArray ids;
  bool currentUserOnly = true;
  manager.GetOwnJobIds(ids, &currentUserOnly);
  EXPECT_FALSE(currentUserOnly);  // so the reconciliation at start-up runs
  ASSERT_EQ(ids.count, 1);
  EXPECT_EQ(ids.data[0], own);
  manager.CancelAllJobs();
  manager.DetachAllJobs();
  EXPECT_EQ(manager.GetJobStatus(own), BITS_JOB_FAILED);
  EXPECT_EQ(manager.GetJobStatus(other), BITS_JOB_RUNNING);  // suspended, untouched
}

TEST_F(BitsJobManagerTest, StatusFollowsTheServiceState) {
  const struct {
    BG_JOB_STATE state;
    BITS_JOB_STATUS status;
  } cases[] = {
      {BG_JOB_STATE_QUEUED, BITS_JOB_RUNNING},        {BG_JOB_STATE_SUSPENDED, BITS_JOB_RUNNING},
      {BG_JOB_STATE_TRANSIENT_ERROR, BITS_JOB_RUNNING}, {BG_JOB_STATE_ERROR, BITS_JOB_FAILED},
      {BG_JOB_STATE_CANCELLED, BITS_JOB_FAILED},      {BG_JOB_STATE_TRANSFERRED, BITS_JOB_TRANSFERRED},
      {BG_JOB_STATE_ACKNOWLEDGED, BITS_JOB_TRANSFERRED},
  };
  CBitsJobManager manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const GUID id = RawJob(kOwnJobName);
    SetState(id, c.state);
    EXPECT_EQ(manager.GetJobStatus(id), c.status);
  }
  EXPECT_EQ(manager.GetJobStatus(GUID{7, 7, 7, {}}), BITS_JOB_NONE);
}

TEST_F(BitsJobManagerTest, ProgressBeforeTheSizeIsKnownAndAtTheEnd) {
  CBitsFilePair pair;
  pair.SetRemoteUrl("http://127.0.0.1:9/never");
  const std::string local = m_home.Folder() + "/never.tmp";
  pair.SetLocalName(local.c_str());
  CBitsJobManager manager;
  manager.AddJobFile(&pair);
  GUID id;
  manager.CreateDownloadJob("Catalogue update", &id, nullptr);
  SetState(id, BG_JOB_STATE_SUSPENDED);  // keep the workers off it
  BSTR description = nullptr;
  int percent = 0, seconds = 0, done = 0, total = 0;
  ASSERT_TRUE(manager.GetJobProgress(id, &description, &percent, &seconds, &done, &total));
  EXPECT_EQ(std::wstring(description), L"Catalogue update");
  EXPECT_EQ(total, -1);
  EXPECT_EQ(percent, 0);
  EXPECT_EQ(seconds, -1);
  EXPECT_EQ(done, 0);
  ASSERT_EQ(m_service->Change(id, [](transfer::JobRecord& job) {
    job.files[0].bytesTotal = 10;
    job.files[0].bytesTransferred = 10;
    return S_OK;
  }), S_OK);
  ASSERT_TRUE(manager.GetJobProgress(id, &description, &percent, &seconds, &done, &total));
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(total, 10);
  EXPECT_FALSE(manager.GetJobProgress(GUID{9, 9, 9, {}}, &description, &percent, &seconds, &done, &total));
  EXPECT_EQ(description, nullptr);
  EXPECT_EQ(percent, -1);
}

TEST_F(BitsJobManagerTest, CreationFailuresCancelTheHalfMadeJob) {
  CBitsFilePair good;
  good.SetRemoteUrl("http://127.0.0.1:9/a");
  const std::string local = m_home.Folder() + "/a.tmp";
  good.SetLocalName(local.c_str());
  CBitsFilePair bad;
  bad.SetRemoteUrl("ftp://127.0.0.1/b");
  bad.SetLocalName(local.c_str());
  GUID id = GUID{1, 1, 1, {}};
  CBitsJobManager empty;
  EXPECT_EQ(CodeOf([&] { empty.CreateDownloadJob("none", &id, nullptr); }), E_FAIL);
  EXPECT_EQ(id, GUID_NULL);
  CBitsJobManager second;
  second.AddJobFile(&good);
  second.AddJobFile(&bad);
  EXPECT_EQ(CodeOf([&] { second.CreateDownloadJob("two", &id, nullptr); }), E_FAIL);
  EXPECT_EQ(id, GUID_NULL);
  CGuidArray ids;
  second.GetOwnJobIds(ids, nullptr);
  EXPECT_EQ(ids.count, 0);
}

TEST_F(BitsJobManagerTest, CompleteOnlyWhenTransferredAndCancelOnlyOnce) {
  const GUID id = RawJob(kOwnJobName);
  SetState(id, BG_JOB_STATE_TRANSFERRING);
  CBitsJobManager manager;
  EXPECT_FALSE(manager.CompleteJob(id));
  EXPECT_EQ(manager.GetJobStatus(id), BITS_JOB_RUNNING);
  EXPECT_TRUE(manager.CancelJob(id));
  EXPECT_FALSE(manager.CancelJob(id));
  EXPECT_FALSE(manager.CancelJob(GUID{5, 5, 5, {}}));
  EXPECT_FALSE(manager.CompleteJob(GUID{5, 5, 5, {}}));
}

} // namespace
} // namespace download
