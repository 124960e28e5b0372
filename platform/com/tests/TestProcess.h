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

/// Runs zolm-regsvr with `arguments` (options and quoted module paths). The tool leaves the
/// blocks of the libraries its modules load out of a sanitizer build's leak report itself.
CommandResult RunRegSvr(const std::string& arguments);

/// The folder with the built programs and modules.
std::string BinDir();
/// The folder of the modules only tests load.
std::string TestModuleDir();

} // namespace comtest
