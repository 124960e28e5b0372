#pragma once
// Running the built programs from a test.

#include <string>

namespace comtest {

/// The output (stdout and stderr) and exit status of a command run through the shell.
struct CommandResult {
  int exitCode = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command);

/// The folder with the built programs and modules.
std::string BinDir();
/// The folder of the modules only tests load.
std::string TestModuleDir();

} // namespace comtest
