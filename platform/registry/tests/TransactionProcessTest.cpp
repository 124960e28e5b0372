// Transactions seen from other processes: a reader never finds a half-written store, and a
// writer killed part way leaves the old file.
#include "platform/registry/Transaction.h"

#include "platform/registry/RegText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace registry {
namespace {

using testing::ReadFileBytes;
using testing::TestHome;

constexpr int kValues = 1000;
constexpr const char* kKey = "Software\\Batch";

// Writes generation `generation` of the key: kValues values that all hold it.
LONG WriteGeneration(DWORD generation) {
  Transaction transaction;
  for (int i = 0; i < kValues; ++i) {
    LONG written = WriteDword(HKEY_CURRENT_USER, kKey, "v" + std::to_string(i), generation);
    if (written != ERROR_SUCCESS) return written;
  }
  return transaction.Commit();
}

// What a reader of the file finds: "" when the file is whole (no key yet, or every value of
// one generation), else what is wrong.
std::string CheckWhole(const std::string& bytes) {
  if (bytes.empty()) return "";
  KeyNode root;
  RegTextError error;
  if (!ParseRegText(bytes, "HKEY_CURRENT_USER", &root, &error)) {
    return "line " + std::to_string(error.line) + ": " + error.message;
  }
  const KeyNode* software = root.FindSubkey("Software");
  const KeyNode* key = software ? software->FindSubkey("Batch") : nullptr;
  if (!key) return "";
  if (key->Values().size() != kValues) {
    return std::to_string(key->Values().size()) + " values";
  }
  for (const Value& value : key->Values()) {
    if (value.data != key->Values().front().data) return "two generations in one file";
  }
  return "";
}

// A child that runs `body` and exits with its code (0 success).
template <class Body>
pid_t Fork(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ResetStore();
    ::_exit(body());
  }
  return pid;
}

TEST(TransactionProcesses, AReaderNeverSeesAHalfWrittenStore) {
  TestHome home;
  const std::string path = home.PathOf("user.reg");
  const pid_t writer = Fork([] {
    for (DWORD generation = 1; generation <= 20; ++generation) {
      if (WriteGeneration(generation) != ERROR_SUCCESS) return 1;
    }
    return 0;
  });
  ASSERT_GT(writer, 0);
  int reads = 0;
  int status = 0;
  while (::waitpid(writer, &status, WNOHANG) == 0) {
    const std::string problem = CheckWhole(ReadFileBytes(path));
    ASSERT_EQ(problem, "") << "after " << reads << " reads";
    ++reads;
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kKey, "v999"), 20u);
}

TEST(TransactionProcesses, AWriterKilledPartWayLeavesTheOldFileByteForByte) {
  TestHome home;
  ASSERT_EQ(WriteGeneration(1), ERROR_SUCCESS);
  const std::string before = home.Read("user.reg");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = Fork([&] {
    Transaction transaction;
    for (int i = 0; i < kValues; ++i) {
      WriteDword(HKEY_CURRENT_USER, kKey, "v" + std::to_string(i), 2);
    }
    const char byte = 1;
    (void)::write(ready[1], &byte, 1);
    ::pause();  // killed here, in the middle of the transaction
    return 0;
  });
  ASSERT_GT(writer, 0);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(writer, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(home.Read("user.reg"), before);
  // The dead writer's lock went with it.
  ASSERT_EQ(WriteGeneration(3), ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kKey, "v0"), 3u);
}

TEST(TransactionProcesses, AWriterKilledAtAnyMomentLeavesOneWholeGeneration) {
  TestHome home;
  ASSERT_EQ(WriteGeneration(1), ERROR_SUCCESS);
  for (int round = 0; round < 8; ++round) {
    const pid_t writer = Fork([] {
      for (DWORD generation = 2;; ++generation) {
        if (WriteGeneration(generation) != ERROR_SUCCESS) return 1;
      }
    });
    ASSERT_GT(writer, 0);
    ::usleep(static_cast<useconds_t>(3000 + 2500 * round));  // lands anywhere in a commit
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";
    ASSERT_EQ(CheckWhole(home.Read("user.reg")), "") << "round " << round;
  }
}

}  // namespace
}  // namespace registry
