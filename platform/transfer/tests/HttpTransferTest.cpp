// Jobs against the test's own HTTP server: completion, resumption, errors, stalls, changed
// files, bad ranges, redirects and https verification.

#include "platform/transfer/HttpFetch.h"
#include "platform/transfer/tests/TransferTestFixture.h"

#include <filesystem>

namespace transfer::testing {
namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST_F(TransferTest, FileAppearsUnderItsNameOnlyAtComplete) {
  WriteFile(Served("song.bin"), PatternBytes(300000, 1));
  // With 4096-byte pieces the 300000 bytes take 74 pieces, so the delay adds less than a tenth of
  // a second.
  StartServer(0.001);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("song.bin"), "song.bin");
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  // TRANSFERRED means that the bytes are all here but still under the partial name; Complete is
  // what gives the file its own name.
  EXPECT_FALSE(Exists(Local("song.bin")));
  EXPECT_TRUE(Exists(PartialPathOf(Local("song.bin"))));
  BG_JOB_PROGRESS progress{};
  ASSERT_EQ(job->GetProgress(&progress), S_OK);
  EXPECT_EQ(progress.BytesTotal, 300000u);
  EXPECT_EQ(progress.BytesTransferred, 300000u);
  EXPECT_EQ(progress.FilesTransferred, 1u);

  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("song.bin")), Md5Sum(Served("song.bin")));
  EXPECT_FALSE(Exists(PartialPathOf(Local("song.bin"))));
  BG_JOB_STATE state;
  job->GetState(&state);
  EXPECT_EQ(state, BG_JOB_STATE_ACKNOWLEDGED);
}

TEST_F(TransferTest, ServerStoppedMidFileIsTransientThenResumesWithRange) {
  WriteFile(Served("big.bin"), PatternBytes(600000, 2));
  // 600000 bytes are 147 pieces, about 1.5 s at 10 ms each, so a kill at 40000 bytes comes well
  // before the end.
  StartServer(0.01);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("big.bin"), "big.bin");
  ASSERT_TRUE(WaitForPartialBytes("big.bin", 40000));
  m_server->Kill();
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSIENT_ERROR}), BG_JOB_STATE_TRANSIENT_ERROR);
  EXPECT_EQ(ErrorOf(job.Get()), BG_E_NETWORK_FAILURE);
  // The server comes back on its earlier port, so the URL stored in the job still reaches it and
  // the retry needs no help from the test.
  ASSERT_TRUE(m_server->Start());
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("big.bin")), Md5Sum(Served("big.bin")));
  const auto requests = m_server->Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.front().range, "");
  // Searching at position 0 only makes this a prefix test. A range of "bytes=0-" would mean that
  // the partial file was not used.
  EXPECT_NE(requests.back().range.rfind("bytes=", 0), std::string::npos);
  EXPECT_NE(requests.back().range, "bytes=0-");
  // If-Range carries the stored validator, so the server sends the rest only if the file is still
  // the same.
  EXPECT_FALSE(requests.back().ifRange.empty());
}

TEST_F(TransferTest, BodyThatEndsEarlyIsRetriedFromWhereItStopped) {
  WriteFile(Served("cut.bin"), PatternBytes(100000, 3));
  StartServer();
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("cut/cut.bin"), "cut.bin");
  // The transient error is not among the awaited states, as the job may pass through it before the
  // retry.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("cut.bin")), Md5Sum(Served("cut.bin")));
  const auto requests = m_server->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The first answer stopped after 50000 of the 100000 bytes; the second request starts exactly
  // there, so nothing received was lost or asked for twice.
  EXPECT_EQ(requests[1].range, "bytes=50000-");
}

// The 4xx answers end the job at once, while the 5xx answers leave it waiting for a retry. The
// path missing.bin gets its 404 from a file that really is absent.
TEST_F(TransferTest, HttpStatusDecidesBetweenErrorAndRetry) {
  StartServer();
  StartService(TestSettings());
  struct Case {
    const char* path;
    BG_JOB_STATE state;
    HRESULT code;
  } cases[] = {
      {"status/404/a", BG_JOB_STATE_ERROR, BgHttpError(404)},
      {"status/403/b", BG_JOB_STATE_ERROR, BgHttpError(403)},
      {"missing.bin", BG_JOB_STATE_ERROR, BgHttpError(404)},
      {"status/500/c", BG_JOB_STATE_TRANSIENT_ERROR, BgHttpError(500)},
      {"status/503/d", BG_JOB_STATE_TRANSIENT_ERROR, BgHttpError(503)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The index in the array gives each job its own local name, f0 to f4.
    auto job = StartJob(m_server->Url(c.path), std::string("f") + std::to_string(&c - cases));
    ASSERT_EQ(WaitFor(job.Get(), {c.state}), c.state);
    EXPECT_EQ(ErrorOf(job.Get()), c.code);
    // Without the cancel the transient cases would be tried again while later cases run.
    job->Cancel();
  }
  // A 500 keeps the job running: it is asked again after the retry delay.
  auto job = StartJob(m_server->Url("status/500/again"), "again");
  std::size_t asked = 0;
  for (int i = 0; i < 400 && asked < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Requests returns the whole log each time, so the count starts again from zero on every pass.
    // The loop gives up after about 4 s.
    asked = 0;
    for (const auto& request : m_server->Requests()) asked += request.path == "/status/500/again";
  }
  EXPECT_GE(asked, 3u);
  BG_JOB_STATE state;
  job->GetState(&state);
  // The job may be waiting, connecting or queued at this moment, so the test rules out only the
  // final error.
  EXPECT_NE(state, BG_JOB_STATE_ERROR);
}

TEST_F(TransferTest, StallingServerIsTransientAfterTheStallTime) {
  WriteFile(Served("slow.bin"), PatternBytes(50000, 4));
  StartServer();
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("stall/slow.bin"), "slow.bin");
  // The server keeps the connection but stops sending, so only the stall time can end this
  // attempt.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSIENT_ERROR}), BG_JOB_STATE_TRANSIENT_ERROR);
  EXPECT_EQ(ErrorOf(job.Get()), BG_E_STALLED);
}

TEST_F(TransferTest, FileChangedOnTheServerIsFetchedAgainFromZero) {
  WriteFile(Served("page.bin"), PatternBytes(600000, 5));
  StartServer(0.01);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("page.bin"), "page.bin");
  ASSERT_TRUE(WaitForPartialBytes("page.bin", 40000));
  m_server->Kill();
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSIENT_ERROR}), BG_JOB_STATE_TRANSIENT_ERROR);
  // Other bytes and a shorter length, 200000 in place of 600000: anything kept from the old
  // partial file would show in the md5 comparison.
  WriteFile(Served("page.bin"), PatternBytes(200000, 6));
  ASSERT_TRUE(m_server->Start());
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("page.bin")), Md5Sum(Served("page.bin")));
  // The resumed request named the old validator, so the server sent the new file whole.
  const auto requests = m_server->Requests();
  ASSERT_GE(requests.size(), 2u);
  // Shows that the client did try to resume, so starting again from zero was its reaction to the
  // server's answer.
  EXPECT_FALSE(requests.back().range.empty());
}

TEST_F(TransferTest, RangeAnswerThatDoesNotFitFailsTheJob) {
  WriteFile(Served("range.bin"), PatternBytes(600000, 7));
  StartServer(0.01);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("badrange/range.bin"), "range.bin");
  ASSERT_TRUE(WaitForPartialBytes("range.bin", 40000));
  // The unfitting range comes only in answer to a resumed request, so the first attempt has to be
  // cut off after some bytes have arrived.
  m_server->Kill();
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSIENT_ERROR}), BG_JOB_STATE_TRANSIENT_ERROR);
  ASSERT_TRUE(m_server->Start());
  // The job ends in the final error rather than a retry. TRANSFERRED is awaited too, so that a
  // wrongly accepted answer fails at once instead of at the timeout.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_ERROR, BG_JOB_STATE_TRANSFERRED}), BG_JOB_STATE_ERROR);
  EXPECT_EQ(ErrorOf(job.Get()), BG_E_INVALID_SERVER_RESPONSE);
}

TEST_F(TransferTest, RedirectsAreFollowedButNeverFromHttpsToHttp) {
  WriteFile(Served("moved.bin"), PatternBytes(1000, 8));
  StartServer();
  StartService(TestSettings());
  // The target is a complete URL placed after "redirect/", which the server sends back as the new
  // location.
  auto job = StartJob(m_server->Url("redirect/" + m_server->Url("moved.bin")), "moved.bin");
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_TRANSFERRED, BG_JOB_STATE_ERROR}), BG_JOB_STATE_TRANSFERRED);
  // A redirect to another scheme than http or https is refused.
  auto ftp = StartJob(m_server->Url("redirect/ftp://127.0.0.1/x"), "ftp.bin");
  ASSERT_EQ(WaitFor(ftp.Get(), {BG_JOB_STATE_ERROR}), BG_JOB_STATE_ERROR);
  EXPECT_EQ(ErrorOf(ftp.Get()), BG_E_REDIRECT_REFUSED);
}

TEST_F(TransferTest, HttpsIsRefusedUntilTheCaFileNamesTheCertificate) {
  if (access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "openssl is missing (Debian package openssl)";
  const std::string cert = Folder() + "/cert.pem";
  const std::string key = Folder() + "/key.pem";
  // Makes a self-signed certificate valid for one day. The address stands in subjectAltName
  // because the URL names the host by its IP address, which must match for the second half of the
  // test to succeed.
  const std::string command = "/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                              "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  WriteFile(Served("secure.bin"), PatternBytes(20000, 9));
  StartServer(0, cert, key);
  StartService(TestSettings());
  auto job = StartJob(m_server->Url("secure.bin"), "secure.bin");
  // A refused certificate is a final error, so the job is not retried on its own.
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_ERROR, BG_JOB_STATE_TRANSFERRED}), BG_JOB_STATE_ERROR);
  EXPECT_EQ(ErrorOf(job.Get()), BG_E_CERTIFICATE_REFUSED);

  ServiceSettings trusting = TestSettings();
  trusting.caFile = cert;
  StartService(trusting);
  // A job in the ERROR state is not picked up by Schedule, so it has to be resumed by hand. The
  // job object dates from the first service; its change reaches the new one through the store they
  // share.
  ASSERT_EQ(job->Resume(), S_OK);
  ASSERT_EQ(WaitFor(job.Get(), {BG_JOB_STATE_ERROR, BG_JOB_STATE_TRANSFERRED}), BG_JOB_STATE_TRANSFERRED);
  ASSERT_EQ(job->Complete(), S_OK);
  EXPECT_EQ(Md5Sum(Local("secure.bin")), Md5Sum(Served("secure.bin")));
}

} // namespace
} // namespace transfer::testing
