// The service shared between processes: a process killed mid-file, and jobs that one
// process makes and another sees and changes.

#include "platform/transfer/TransferService.h"
#include "platform/transfer/tests/TransferTestFixture.h"

#include <filesystem>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace transfer::testing {
namespace {

/// Runs the helper; with `out`, its first output line is read into it.
pid_t SpawnHelper(std::vector<std::string> args, FILE** out) {
  args.insert(args.begin(), std::string(ZOLM_BIN_DIR) + "/transfer_service_helper");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (out != nullptr) {
    *out = fdopen(pipeFds[0], "r");
  } else {
    close(pipeFds[0]);
  }
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TransferTest, ProcessKilledMidFileIsResumedByTheNextProcess) {
  WriteFile(Served("long.bin"), PatternBytes(600000, 11));
  StartServer(0.01);
  FILE* out = nullptr;
  const pid_t first = SpawnHelper({StoreFolder(), "create", m_server->Url("long.bin"), Local("long.bin")}, &out);
  ASSERT_GT(first, 0);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof(line), out), nullptr);
  std::fclose(out);
  const std::string id = std::string(line).substr(0, 38);
  ASSERT_TRUE(WaitForPartialBytes("long.bin", 40000));

  // This process sees the job the helper made, while the helper transfers it.
  StartService(TestSettings());
  com::ComPtr<IBackgroundCopyJob> seen;
  ASSERT_EQ(m_manager->GetJob(*com::ParseGuid(id), seen.Put()), S_OK);
  TransferService::Stop();  // and leaves the resuming to the next helper

  kill(first, SIGKILL);
  WaitExit(first);
  EXPECT_FALSE(std::filesystem::exists(Local("long.bin")));
  const pid_t second = SpawnHelper({StoreFolder(), "finish", id}, nullptr);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExit(second), 0);
  EXPECT_EQ(Md5Sum(Local("long.bin")), Md5Sum(Served("long.bin")));
  const auto requests = m_server->Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_NE(requests.back().range, "");
}

} // namespace
} // namespace transfer::testing
