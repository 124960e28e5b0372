#pragma once
// Points ZOLM_HOME at a fresh temporary folder for one test and removes it afterwards.

#include <string>

namespace comtest {

class TestHome {
 public:
  TestHome();
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

/// The output (stdout and stderr) and exit status of a command run through the shell.
struct CommandResult {
  int exitCode = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command);

/// The folder with the built programs and modules.
std::string BinDir();

} // namespace comtest
