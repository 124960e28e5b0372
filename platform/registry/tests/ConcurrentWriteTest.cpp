/*
 * Checks that simultaneous writers lose none of each other's values, first with two forked
 * processes and then with four threads of one process. Writers share a key, so an update based on
 * stale contents would drop values and show up in the final counts. ResetStore comes before those
 * counts, so that they reflect what reached the files.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace registry {
namespace {

using testing::TestHome;

constexpr int kWrites = 100;

// Writes kWrites values to a key of its own and to a shared key; the exit code counts failures.
[[noreturn]] void WriteAsChild(int child) {
  // A forked child starts with a copy of the parent's store state, so it begins afresh from the
  // files.
  ResetStore();
  int failures = 0;
  std::string own = "Software\\Process" + std::to_string(child);
  for (int i = 0; i < kWrites; ++i) {
    std::string name = "v" + std::to_string(i);
    // The comparison adds 1 for a failed write and 0 otherwise. With two writes a round, a child
    // can count up to 200 failures.
    failures += WriteDword(HKEY_CURRENT_USER, own, name, static_cast<DWORD>(i)) != ERROR_SUCCESS;
    failures += WriteDword(HKEY_CURRENT_USER, "Software\\Shared",
                           "p" + std::to_string(child) + "-" + name,
                           static_cast<DWORD>(i)) != ERROR_SUCCESS;
  }
  ::_exit(failures > 100 ? 100 : failures);
}

TEST(TwoProcesses, WritingAtTheSameTimeKeepsEveryValue) {
  TestHome home;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      // Does not return, so a child neither forks again nor runs the parent's checks below.
      WriteAsChild(child);
    }
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code has meaning only when the child ended by exiting and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in a child";
  }
  ResetStore();
  for (int child = 0; child < 2; ++child) {
    std::string own = "Software\\Process" + std::to_string(child);
    for (int i = 0; i < kWrites; ++i) {
      std::string name = "v" + std::to_string(i);
      EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, own, name), static_cast<DWORD>(i)) << own << name;
      EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, "Software\\Shared",
                          "p" + std::to_string(child) + "-" + name),
                static_cast<DWORD>(i));
    }
  }
  // The child number is part of each name, so the two children add 100 distinct values each, 200
  // together.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Software\\Shared").size(), 2u * kWrites);
}

TEST(ConcurrentThreads, WritingAtTheSameTimeKeepsEveryValue) {
  TestHome home;
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread changes only its own element, so the counters
  // need no lock.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 25; ++i) {
        std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
        failures[static_cast<std::size_t>(t)] +=
            WriteDword(HKEY_CURRENT_USER, "Software\\Threads", name, static_cast<DWORD>(i)) !=
            ERROR_SUCCESS;
        // Each thread reads its value back at once, while the others are still writing to the same
        // key.
        failures[static_cast<std::size_t>(t)] +=
            ReadDword(HKEY_CURRENT_USER, "Software\\Threads", name) != static_cast<DWORD>(i);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  ResetStore();
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Software\\Threads").size(), 4u * 25u);
}

}  // namespace
}  // namespace registry
