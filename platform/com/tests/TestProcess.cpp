/*
 * Runs built programs through the shell for tests, looking for them in the folder that
 * ZOLM_BIN_DIR names in the environment, or in the compiled-in one when it is unset.
 */
#include "platform/com/tests/TestProcess.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace comtest {

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // -1 also stands for a shell ended by a signal.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

CommandResult RunRegSvr(const std::string& arguments) {
  return RunCommand(BinDir() + "/zolm-regsvr " + arguments);
}

std::string BinDir() {
  const char* dir = std::getenv("ZOLM_BIN_DIR");
  return dir ? dir : ZOLM_BIN_DIR;
}

std::string TestModuleDir() { return ZOLM_TEST_MODULE_DIR; }

} // namespace comtest
