/*
 * Gives a test a throwaway home folder through the ZOLM_HOME environment variable and runs shell
 * commands for it. That variable belongs to the whole process, so two homes alive at once would
 * overwrite each other's setting.
 */
#include "platform/com/tests/TestHome.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace comtest {

TestHome::TestHome() {
  char pattern[] = "/tmp/zolm-com-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  EXPECT_NE(made, nullptr);
  m_path = made ? made : "";
  setenv("ZOLM_HOME", m_path.c_str(), 1);
  registry::ResetStore();
}

TestHome::~TestHome() {
  registry::ResetStore();
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
  unsetenv("ZOLM_HOME");
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit status and reports -1, the same as a pipe that never
  // opened.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string BinDir() {
  const char* dir = std::getenv("ZOLM_BIN_DIR");
  return dir ? dir : ZOLM_BIN_DIR;
}

} // namespace comtest
