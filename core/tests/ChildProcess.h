#pragma once
// Outside programs that tests start and stop: a child process with its output in a file, and
// a command's output captured whole.

#include <string>
#include <sys/types.h>
#include <vector>

namespace core::testing {

/// A started program, ended when the object goes: SIGTERM, then SIGKILL when it has not ended
/// within ten seconds. It gets SIGTERM as well when the thread that started it ends, so that a
/// test that crashes leaves no server behind.
class ChildProcess {
 public:
  /// Starts `argv` (searched on PATH) with its standard output and error in `outputFile`
  /// ("" : /dev/null). Running() is false when it could not start.
  ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Running() const { return m_pid > 0; }
  /// True once the program has ended by itself (it is reaped then).
  bool Ended();

 private:
  pid_t m_pid = -1;
};

/// Runs `command` through the shell; its standard output, and its exit status in `status`.
std::string RunCommand(const std::string& command, int* status = nullptr);

/// True when `program` is found on PATH.
bool HaveProgram(const std::string& program);

/// Polls `condition` every 20 ms for at most `timeoutMs`; its last answer.
template <class Condition>
bool WaitFor(Condition condition, int timeoutMs = 3000);

/// The bytes of the file at `path` ("" when missing).
std::string ReadFile(const std::string& path);

} // namespace core::testing

#include <chrono>
#include <thread>

template <class Condition>
bool core::testing::WaitFor(Condition condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
