/*
 * Tests the rule that one instance per folder is the first and later ones hand their command line
 * to it. Acquire settles the role, StartListening lets the first receive, and HandOverCommandLine
 * delivers through the socket zolm.sock in the folder. Some tests keep both sides in one process,
 * others run sys_instance_helper as a child or talk to the socket directly. Each test has its own
 * folder, so the roles do not clash.
 */
#include "platform/sys/SingleInstance.h"

#include "platform/sys/Event.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sys {
namespace {

// The environment variable wins over the folder compiled in.
std::string HelperPath() {
  const char* bin = std::getenv("ZOLM_BIN_DIR");
  return std::string(bin ? bin : ZOLM_BIN_DIR) + "/sys_instance_helper";
}

// The helper program run as a child process, its standard output read line by line.
class Helper {
public:
  // Takes the arguments by value, because argv needs writable strings that live until the spawn is
  // done.
  explicit Helper(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child only writes, so it drops the read end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string path = HelperPath();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << path;
      m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end open, ReadLine would never see the end of the output
    // after the child is gone.
    close(out[1]);
    m_out = fdopen(out[0], "r");
  }
  // Blocks until the child ends, unless Wait was called before, so no zombie is left behind.
  ~Helper() {
    if (m_pid > 0) {
      Wait();
    }
    if (m_out) {
      fclose(m_out);
    }
  }

  /// The next line of output without its newline; empty at the end.
  std::string ReadLine() {
    // A line longer than 4095 bytes would come back in pieces.
    char line[4096];
    if (!m_out || !fgets(line, sizeof line, m_out)) {
      return {};
    }
    std::string text = line;
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    return text;
  }

  /// The exit code; -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    const pid_t pid = m_pid;
    // Cleared before waiting, so that a second call or the destructor does not wait for a process
    // id already collected; a second call gives -1.
    m_pid = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) {
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t m_pid = -1;
  FILE* m_out = nullptr;
};

// Collects the command lines a first instance receives.
struct Received {
  // The handler is called while the test thread may be reading, so both sides lock around the
  // list.
  std::mutex mutex;
  std::vector<std::string> lines;
  // Auto reset: each successful wait uses up the signal, so the next wait needs a new arrival.
  Event arrived{EventReset::Auto};

  SingleInstance::CommandLineHandler Handler() {
    // The handler keeps a pointer to this object, which must outlive the calls.
    return [this](const std::string& line) {
      std::lock_guard lock(mutex);
      // Stored before the event is set, so a woken waiter finds the line in the list.
      lines.push_back(line);
      arrived.Set();
    };
  }
  std::vector<std::string> Lines() {
    // Returns a copy, so the caller can read it without the lock.
    std::lock_guard lock(mutex);
    return lines;
  }
};

TEST(SingleInstance, SecondInstanceHandsItsCommandLineToTheFirst) {
  test::TestFolder folder;
  SingleInstance first(folder.Path());
  ASSERT_EQ(first.Acquire(), InstanceRole::First) << first.Error();
  EXPECT_EQ(first.Acquire(), InstanceRole::First) << "asking again gives the same role";
  Received received;
  ASSERT_TRUE(first.StartListening(received.Handler()));
  // Listening can be started once per instance.
  EXPECT_FALSE(first.StartListening(received.Handler()));

  // Longer than the limit of 1023 bytes, so only that much arrives and the hand-over still counts
  // as delivered.
  const std::string long2000(2000, 'x');
  struct Case {
    std::string sent;
    std::string arrives;
  } cases[] = {
      {"/home/user/My Songs/song.mid", "/home/user/My Songs/song.mid"},
      {"", ""}, // no arguments: only a request to come to the front
      {long2000, long2000.substr(0, 1023)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent.substr(0, 40));
    // A new second instance for each case, while the first goes on listening through all of them.
    SingleInstance second(folder.Path());
    ASSERT_EQ(second.Acquire(), InstanceRole::Second);
    // Only the first instance may listen.
    EXPECT_FALSE(second.StartListening(received.Handler()));
    EXPECT_EQ(second.HandOverCommandLine(c.sent), HandOverResult::Delivered);
    // Waits for the handler itself, since the next line reads what it stored.
    ASSERT_EQ(received.arrived.Wait(5000), WAIT_OBJECT_0);
    EXPECT_EQ(received.Lines().back(), c.arrives);
  }
}

TEST(SingleInstance, IdleConnectionsDoNotKeepAHandOverWaiting) {
  test::TestFolder folder;
  // The idle peers' closing at the end reaches the handler as empty command lines while the
  // listener still runs: what it fills outlives the listener.
  Received received;
  SingleInstance first(folder.Path());
  ASSERT_EQ(first.Acquire(), InstanceRole::First) << first.Error();
  ASSERT_TRUE(first.StartListening(received.Handler()));
  // Twenty peers connect and send nothing; each may be held for two seconds.
  std::vector<int> idle;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder.Path() + "/zolm.sock";
  // The address was zeroed and one byte is spared, so the path stays terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  for (int i = 0; i < 20; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    idle.push_back(fd);
  }
  SingleInstance second(folder.Path());
  ASSERT_EQ(second.Acquire(), InstanceRole::Second);
  // Less than one idle peer's two seconds: served beside them, not after them.
  EXPECT_EQ(second.HandOverCommandLine("song.mid", 1500), HandOverResult::Delivered);
  // The idle sockets are closed only after this check, as their closing would add empty lines to
  // the list.
  EXPECT_EQ(received.Lines(), std::vector<std::string>{"song.mid"});
  for (const int fd : idle) close(fd);
}

TEST(SingleInstance, DefaultFolderIsInTheRuntimeFolderWhenThatIsOurs) {
  test::TestFolder runtime;
  test::TestFolder temp;
  test::ScopedEnv tmpdir("TMPDIR", temp.Path());
  // The fallback in the temporary folder carries the user id, so users sharing that folder get
  // different names.
  const std::string tempFolder = temp.Path() + "/zolm-" + std::to_string(geteuid());
  struct Case {
    const char* what;
    std::optional<std::string> runtimeDir;
    std::string folder;
  } cases[] = {
      {"runtime folder set", runtime.Path(), runtime.Path() + "/zolm"},
      {"runtime folder unset", std::nullopt, tempFolder},
      {"runtime folder relative", std::string("run/user"), tempFolder},
      {"runtime folder missing", runtime.Path() + "/missing", tempFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case and put back at its end; nullopt removes the variable.
    test::ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir);
    const PathResult folder = SingleInstance::DefaultFolder();
    ASSERT_TRUE(folder) << folder.error;
    EXPECT_EQ(folder.path, c.folder);
    struct stat info {};
    // lstat does not follow a link, so the mode checked is that of the entry itself.
    ASSERT_EQ(lstat(folder.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

// The limit is 1023 bytes, not characters. After 1022 letters a two-byte character would end at
// 1024, so it is dropped whole and 1022 bytes remain; after 1021 letters it ends at 1023 and
// stays. The explicit length 15 keeps the NUL and the text after it in the input, and the cut ends
// before the NUL.
TEST(SingleInstance, CommandLinesAreCutAtTheLimitWithoutSplittingACharacter) {
  const std::string a1022(1022, 'a');
  struct Case {
    const char* what;
    std::string text;
    std::string cut;
  } cases[] = {
      {"exactly the limit", std::string(1023, 'b'), std::string(1023, 'b')},
      {"one past the limit", std::string(1024, 'b'), std::string(1023, 'b')},
      {"two-byte character across the limit", a1022 + "\xC3\xA9" + "z", a1022},
      {"two-byte character ending at the limit", a1022.substr(1) + "\xC3\xA9" + "z",
       a1022.substr(1) + "\xC3\xA9"},
      {"stops at a NUL", std::string("song.mid\0--evil", 15), "song.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SingleInstance::CutCommandLine(c.text), c.cut);
  }
}

TEST(SingleInstance, HandOversWaitUntilTheFirstStartsListening) {
  test::TestFolder folder;
  SingleInstance first(folder.Path());
  ASSERT_EQ(first.Acquire(), InstanceRole::First);
  // Starts as Failed, so a thread that never stored a result would fail the test. It is read only
  // after the join.
  HandOverResult result = HandOverResult::Failed;
  std::thread secondThread([&] {
    SingleInstance second(folder.Path());
    result = second.HandOverCommandLine("early.mid");
  });
  // Gives the second instance time to begin its hand-over before anybody listens. On a slow
  // machine the order may turn round, and the checks hold even then.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Received received;
  ASSERT_TRUE(first.StartListening(received.Handler()));
  secondThread.join();
  EXPECT_EQ(result, HandOverResult::Delivered);
  EXPECT_EQ(received.Lines(), std::vector<std::string>{"early.mid"});
}

TEST(SingleInstance, WithoutAFirstInstanceNothingIsDelivered) {
  test::TestFolder folder;
  // Never asks for a role: a hand-over does not need Acquire, only somebody listening.
  SingleInstance lonely(folder.Path());
  EXPECT_EQ(lonely.HandOverCommandLine("song.mid", 100), HandOverResult::NoListener);
}

TEST(SingleInstance, EndingTheFirstFreesTheLockAndRemovesItsSocket) {
  test::TestFolder folder;
  const std::string socketPath = folder.Path() + "/zolm.sock";
  {
    SingleInstance first(folder.Path());
    ASSERT_EQ(first.Acquire(), InstanceRole::First);
    struct stat info {};
    // Acquire alone already creates the socket, before any listening starts.
    ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Socket and folder are open to their owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(lstat(folder.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // The file must be gone and the lock free again, or the next instance could not become the
  // first.
  EXPECT_NE(access(socketPath.c_str(), F_OK), 0);
  SingleInstance next(folder.Path());
  EXPECT_EQ(next.Acquire(), InstanceRole::First);
}

TEST(SingleInstance, WorksBetweenProcessesInBothDirections) {
  test::TestFolder folder;
  {
    SingleInstance first(folder.Path());
    ASSERT_EQ(first.Acquire(), InstanceRole::First);
    Received received;
    ASSERT_TRUE(first.StartListening(received.Handler()));
    Helper second({"second", folder.Path(), "from another process"});
    // The helper exits with 0 only when it got the second role and its line was delivered.
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(received.Lines(), std::vector<std::string>{"from another process"});
  }
  Helper first({"first", folder.Path()});
  // Waits until the child holds the role. Without this the instance below could become the first
  // itself.
  ASSERT_EQ(first.ReadLine(), "first");
  SingleInstance second(folder.Path());
  EXPECT_EQ(second.Acquire(), InstanceRole::Second);
  EXPECT_EQ(second.HandOverCommandLine("back the other way"), HandOverResult::Delivered);
  // The helper prints this from what its handler received, which proves the whole way across.
  EXPECT_EQ(first.ReadLine(), "got:back the other way");
  EXPECT_EQ(first.Wait(), 0);
}

TEST(SingleInstance, StaleSocketOfACrashedInstanceDoesNotBlockTheNextOne) {
  test::TestFolder folder;
  // In this mode the helper leaves through _exit, so no destructor runs and the socket file stays.
  Helper crashed({"crash", folder.Path()});
  ASSERT_EQ(crashed.ReadLine(), "first");
  ASSERT_EQ(crashed.Wait(), 0);
  ASSERT_EQ(access((folder.Path() + "/zolm.sock").c_str(), F_OK), 0) << "the crash left it";

  SingleInstance second(folder.Path());
  // The file exists but nobody answers on it, which must count as no listener.
  EXPECT_EQ(second.HandOverCommandLine("song.mid", 100), HandOverResult::NoListener);
  SingleInstance next(folder.Path());
  // The lock ended with the process, so the left-over file alone does not keep the role taken.
  ASSERT_EQ(next.Acquire(), InstanceRole::First) << next.Error();
  Received received;
  ASSERT_TRUE(next.StartListening(received.Handler()));
  // The same object that failed before can try again once there is a listener.
  EXPECT_EQ(second.HandOverCommandLine("song.mid"), HandOverResult::Delivered);
  EXPECT_EQ(received.Lines(), std::vector<std::string>{"song.mid"});
}

TEST(SingleInstance, AnotherUserCannotReachTheSocket) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as another user";
  }
  test::TestFolder folder;
  SingleInstance first(folder.Path());
  ASSERT_EQ(first.Acquire(), InstanceRole::First);
  Received received;
  ASSERT_TRUE(first.StartListening(received.Handler()));
  // Socket calls only in the child: it is forked from a process with threads.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Path() + "/zolm.sock";
  // The extra byte copies the terminating NUL.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const pid_t child = fork();
  if (child == 0) {
    // The group changes first, because after giving up root the process may no longer change it.
    // The exit code 10 makes the check below fail, so a child that could not switch users does not
    // pass as a refusal.
    if (setgid(65534) != 0 || setuid(65534) != 0) {
      _exit(10);
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // If the connection did succeed, the child sends a line and waits for an answer, so the
    // handler has time to record it for the last check.
    if (connected) {
      (void)!write(fd, "intruder", 8);
      shutdown(fd, SHUT_WR);
      char answer = 0;
      (void)!read(fd, &answer, 1);
    }
    // _exit skips the destructors of the copied objects and the test framework's own shutdown,
    // which belong to the parent.
    _exit(connected ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user connected";
  EXPECT_TRUE(received.Lines().empty());
}

} // namespace
} // namespace sys
