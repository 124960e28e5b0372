/*
 * Follows a Transaction from its first change to its end, within one process. While one is open,
 * the thread's writes change what it reads but not the files; the outermost Commit writes the
 * changed roots, and ending in another way drops the changes. The tests compare the files' text
 * before and after, and call ResetStore where a read must come from disk. They also cover nesting,
 * a commit that fails, leftover temporary files, a file that cannot be parsed and a second thread.
 */
#include "platform/registry/Transaction.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace registry {
namespace {

using testing::TestHome;

constexpr const char* kTransactionKey = "Software\\Batch";

std::string Name(int i) { return "v" + std::to_string(i); }

TEST(Transaction, ChangesReachTheFileOnlyAtCommit) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "before", 1), ERROR_SUCCESS);
  const std::string before = home.Read("user.reg");
  {
    Transaction transaction;
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, Name(i), static_cast<DWORD>(i)),
                ERROR_SUCCESS);
    }
    ASSERT_EQ(DeleteValue(HKEY_CURRENT_USER, kTransactionKey, "before"), ERROR_SUCCESS);
    // Brings the second root into the same transaction, so that one Commit has to write both
    // files.
    ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, "Software\\Machine", "", "m"), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, Name(42)), 42u) << "its own thread sees them";
    EXPECT_FALSE(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "before"));
    EXPECT_EQ(home.Read("user.reg"), before);
    EXPECT_EQ(home.Read("machine.reg"), "");
    ASSERT_EQ(transaction.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(transaction.Commit(), ERROR_INVALID_PARAMETER) << "it has ended";
  }
  // Drops what the store holds in memory, so the checks below read what Commit put on disk.
  ResetStore();
  // The 100 numbered values remain; "before" would make 101 if its deletion had not been written
  // too.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kTransactionKey).size(), 100u);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, Name(99)), 99u);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "Software\\Machine", ""), "m");
  struct stat st {};
  // The temporary file is named after its target with ".tmp-" and the writer's process id, so this
  // process can work out the name. A nonzero result from stat means that no such file exists.
  EXPECT_NE(::stat((home.PathOf("user.reg") + ".tmp-" + std::to_string(::getpid())).c_str(), &st),
            0)
      << "no temporary file is left";
}

TEST(Transaction, AbandonedOrUncommittedLeavesTheFilesAsTheyWere) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "kept", 7), ERROR_SUCCESS);
  const std::string before = home.Read("user.reg");
  {
    Transaction transaction;
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "kept", 8), ERROR_SUCCESS);
    // Removes the key that holds the value just changed, so undoing has to bring back a deleted
    // tree as well as an old number.
    ASSERT_EQ(DeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
  }  // destroyed without Commit
  EXPECT_EQ(home.Read("user.reg"), before);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "kept"), 7u) << "the store reads the file again";

  // This one lives until the test ends, so the reads after Abandon happen while the object still
  // exists. They show that Abandon itself drops the change, not the destructor.
  Transaction abandoned;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "kept", 9), ERROR_SUCCESS);
  abandoned.Abandon();
  EXPECT_EQ(abandoned.Commit(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "kept"), 7u);
  EXPECT_EQ(home.Read("user.reg"), before);
}

TEST(Transaction, NestedTransactionsJoinTheOuterOne) {
  TestHome home;
  {
    Transaction outer;
    {
      Transaction inner;
      ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "inner", 1), ERROR_SUCCESS);
      // Success here means no more than that the inner part agrees; the file is written by the
      // outer Commit.
      ASSERT_EQ(inner.Commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(home.Read("user.reg"), "") << "the inner commit waits for the outer one";
    ASSERT_EQ(outer.Commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "inner"), 1u);
  const std::string before = home.Read("user.reg");

  Transaction outer;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "outer", 2), ERROR_SUCCESS);
  {
    Transaction inner;
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "inner", 3), ERROR_SUCCESS);
  }  // the inner one gives up: the whole transaction must not be written
  // The outer transaction did nothing wrong itself, yet its Commit fails because an inner one
  // ended without Commit. Callers that nest must therefore check the outer result.
  EXPECT_EQ(outer.Commit(), ERROR_CANTWRITE);
  EXPECT_NE(LastError().find("abandoned"), std::string::npos) << LastError();
  EXPECT_EQ(home.Read("user.reg"), before);
  // The value is 1 from the first block, not 3. The outer transaction's own change is dropped
  // along with the inner one, as the unchanged file shows.
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "inner"), 1u);
}

TEST(Transaction, AFailedWriteAtCommitChangesNeitherFile) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m", 1), ERROR_SUCCESS);
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "u", 1), ERROR_SUCCESS);
  const std::string machine = home.Read("machine.reg");
  const std::string user = home.Read("user.reg");
  // A folder where the user file's temporary file would go: writing it fails.
  const std::string blocker = home.PathOf("user.reg") + ".tmp-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
  {
    Transaction transaction;
    ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m", 2), ERROR_SUCCESS);
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "u", 2), ERROR_SUCCESS);
    // All the new text has to be written to temporary files before the first rename. The machine
    // file could be written, but the user file could not, so neither may be replaced.
    EXPECT_EQ(transaction.Commit(), ERROR_CANTWRITE);
    EXPECT_NE(LastError().find("user.reg"), std::string::npos) << LastError();
  }
  ::rmdir(blocker.c_str());
  EXPECT_EQ(home.Read("machine.reg"), machine) << "written out, but never renamed over";
  EXPECT_EQ(home.Read("user.reg"), user);
  struct stat st {};
  // The machine's temporary file was complete when the other write failed, and it must be removed
  // too.
  EXPECT_NE(::stat((home.PathOf("machine.reg") + ".tmp-" + std::to_string(::getpid())).c_str(),
                   &st),
            0);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m"), 1u);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kTransactionKey, "u"), 1u);
}

TEST(Transaction, AWriteSweepsTheTemporaryFilesOfWritersThatEnded) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m", 1), ERROR_SUCCESS);
  // What a write killed half-way leaves, beside one of a writer that still runs (init).
  const pid_t ended = ::fork();
  // The child leaves through _exit, so it runs no destructors. Otherwise its copy of the TestHome
  // would remove the folder that the parent still uses.
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  // An ended child keeps its process id until it is waited for. After this call the id no longer
  // belongs to that process, so its temporary file counts as stale.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string stale = "machine.reg.tmp-" + std::to_string(ended);
  home.Write(stale, "half a file");
  home.Write("machine.reg.tmp-1", "still being written");
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m", 2), ERROR_SUCCESS);
  struct stat st {};
  EXPECT_NE(::stat(home.PathOf(stale).c_str(), &st), 0);
  // Process 1 is still running, so the file bearing its id has to stay.
  EXPECT_EQ(::stat(home.PathOf("machine.reg.tmp-1").c_str(), &st), 0);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m"), 2u);
}

TEST(Transaction, ABrokenFileFailsItsCallsAndTheOtherRootIsStillWritten) {
  TestHome home;
  home.Write("user.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\n");
  const std::string broken = home.Read("user.reg");
  Transaction transaction;
  EXPECT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "u", 1), ERROR_BADDB);
  EXPECT_NE(LastError().find("user.reg line 4"), std::string::npos) << LastError();
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m", 1), ERROR_SUCCESS);
  // The failed user call does not spoil the transaction as an abandoned inner one does. The
  // machine root was read without trouble, and its change is committed.
  ASSERT_EQ(transaction.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(home.Read("user.reg"), broken) << "a broken file is never overwritten";
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kTransactionKey, "m"), 1u);
}

TEST(Transaction, OtherThreadsWaitForItAndNeverSeeItHalfMade) {
  TestHome home;
  std::atomic<bool> otherDone{false};
  // A plain optional is enough, because the other thread writes it and this one reads it after
  // join.
  std::optional<DWORD> seen;
  // Declared outside the block because the thread can finish only once the transaction has ended.
  // Joining it while the transaction is still open would leave both waiting.
  std::thread other;
  {
    Transaction transaction;
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "first", 1), ERROR_SUCCESS);
    other = std::thread([&] {
      seen = ReadDword(HKEY_CURRENT_USER, kTransactionKey, "second");
      WriteDword(HKEY_CURRENT_USER, kTransactionKey, "other", 3);
      otherDone = true;
    });
    // Gives the other thread time to reach its first registry call, so that a flag still false
    // shows it waiting there.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(otherDone) << "the other thread ran inside the transaction";
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "second", 2), ERROR_SUCCESS);
    ASSERT_EQ(transaction.Commit(), ERROR_SUCCESS);
  }
  other.join();
  EXPECT_EQ(seen, 2u) << "it read after the whole transaction";
  ResetStore();
  // Values are listed in the order of their creation, so "other" in last place shows that the
  // thread's write came after the commit.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kTransactionKey),
            (std::vector<std::string>{"first", "second", "other"}));
}

TEST(Transaction, ReadingTheHomeAgainDropsTheChangesSoFarAndGoesOn) {
  TestHome home;
  Transaction transaction;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "dropped", 1), ERROR_SUCCESS);
  // Resetting discards the pending change but does not end the transaction: the next write still
  // waits for Commit.
  ResetStore();
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, kTransactionKey, "kept", 2), ERROR_SUCCESS);
  EXPECT_EQ(home.Read("user.reg"), "") << "still inside the transaction";
  ASSERT_EQ(transaction.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kTransactionKey), (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace registry
