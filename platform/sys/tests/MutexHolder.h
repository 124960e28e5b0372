#pragma once
// A child process (sys_mutex_helper) that holds a named mutex until the holder object ends,
// for tests that need the name held by another process.

#include <string>
#include <sys/types.h>

namespace sys::test {

class MutexHolder {
public:
  /// Starts the helper on `name` in `folder` (empty: the default folder of the child's
  /// environment) and waits for its report; Report() says what it found.
  MutexHolder(const std::string& name, const std::string& folder = {});
  /// Closes the helper's input, so that it lets go and ends, and waits for it.
  ~MutexHolder();
  MutexHolder(const MutexHolder&) = delete;
  MutexHolder& operator=(const MutexHolder&) = delete;

  /// "created", "existed", or "" when the helper failed.
  const std::string& Report() const { return m_report; }

private:
  pid_t m_pid = -1;
  int m_input = -1;
  std::string m_report;
};

} // namespace sys::test
