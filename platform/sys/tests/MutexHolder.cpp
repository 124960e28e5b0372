/*
 * Starts sys_mutex_helper with pipes on its standard input and output. The constructor blocks
 * until the helper has reported, and the destructor closes the input to make it end.
 */
#include "platform/sys/tests/MutexHolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sys::test {

MutexHolder::MutexHolder(const std::string& name, const std::string& folder) {
  int in[2];
  int out[2];
  // Close-on-exec keeps the pipe ends out of the child, apart from the two copies made by dup2. If
  // the child kept in[1], its input would never end.
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const char* bin = std::getenv("ZOLM_BIN_DIR");
  std::string path = std::string(bin ? bin : ZOLM_BIN_DIR) + "/sys_mutex_helper";
  std::string folderArg = folder.empty() ? "-" : folder;
  std::string nameArg = name;
  std::vector<char*> argv{path.data(), folderArg.data(), nameArg.data(), nullptr};
  if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // Without this close, the read below would wait forever for a helper that ended silently.
  close(out[1]);
  m_input = in[1];
  char buffer[32];
  std::size_t used = 0;
  ssize_t n;
  // A pipe may deliver the line in pieces.
  while (used < sizeof buffer && (n = read(out[0], buffer + used, sizeof buffer - used)) > 0) {
    used += static_cast<std::size_t>(n);
    if (buffer[used - 1] == '\n') break;
  }
  close(out[0]);
  if (used > 0 && buffer[used - 1] == '\n') m_report.assign(buffer, used - 1);
}

MutexHolder::~MutexHolder() {
  // Must come before waitpid, as the helper runs until its input ends.
  if (m_input >= 0) close(m_input);
  if (m_pid > 0) {
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
}

} // namespace sys::test
