#pragma once
// The Zolm program run by a test as scripts/run starts it: its own settings home, runtime and
// temporary folders, the offscreen platform, the components registered and the installation
// values written. The program is killed when the run ends, so no test leaves it behind.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace app::test {

class ProgramRun {
 public:
  /// A run in `home` (ZOLM_HOME, XDG_RUNTIME_DIR and TMPDIR; the data folder, XDG_DATA_HOME,
  /// under it unless `environment` names one) with `environment` added.
  explicit ProgramRun(std::string home, std::map<std::string, std::string> environment = {});
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  /// Registers the modules of the build folder named in `modules` (those built) and writes the
  /// installation values; false when a step fails.
  bool Install(const std::vector<std::string>& modules);
  /// What scripts/run installs: every module of the build folder, the default instrument
  /// (when the tool for it is built) and the installation values; false when a step fails.
  /// The run's instrument folder is "vst" in its home, holding only the build's tone generator
  /// and the host's test instrument "synthstate": the machine's plug-in folders are not scanned.
  bool InstallAll();
  /// Shows the sequencer window beside the content window from the next start on, with the
  /// command the README gives for it; false when it failed.
  bool ShowSequencer();
  /// Starts Zolm with `arguments`. [test thread]
  bool Start(const std::vector<std::string>& arguments);
  /// Runs Zolm (a second copy while one runs) with `arguments` to its end; its exit status (-1 when it did not end
  /// within `timeout`, it is then killed).
  int RunToEnd(const std::vector<std::string>& arguments, std::chrono::seconds timeout);
  /// Starts another copy of Zolm with `arguments` (a second copy while one runs) without
  /// waiting for it; it is killed when the run ends unless it ended before. [test thread]
  pid_t LaunchCopy(const std::vector<std::string>& arguments);
  /// The exit status of a launched program once it has ended; nothing while it runs. Does
  /// not wait. [test thread]
  std::optional<int> Ended(pid_t pid);
  /// Waits up to `timeout` until the started program has a handler of its own for `signal`
  /// (before that the signal's default action would end it); false when it did not get one.
  bool WaitUntilCatching(int signal, std::chrono::seconds timeout) const;
  /// Sends SIGTERM and waits up to `timeout`; the exit status, or -1 (killed).
  int Terminate(std::chrono::seconds timeout);
  /// Starts another program (a JACK server, a recorder) in the run's environment; it is
  /// killed when the run ends unless it was stopped before. [test thread]
  pid_t Launch(const std::string& program, const std::vector<std::string>& arguments);
  /// Sends `signal` to a launched program and waits up to `timeout`; its status, or -1.
  int Stop(pid_t pid, int signal, std::chrono::seconds timeout);
  /// Adds a variable to the environment of the programs started from now on.
  void SetEnvironment(const std::string& name, const std::string& value) { m_environment[name] = value; }

 private:
  /// The tools of InstallAll, run in this run's home; false when one fails.
  bool RunInstallTools();
  /// A home that every module of the build folder was registered in by the tools of
  /// InstallAll, once in this process; empty when that failed.
  static const std::string& RegisteredHome();
  /// `tool`: an installing tool, whose leaks under a sanitizer are not the program's (modules
  /// that link Qt leave Qt's own allocations behind when they are unloaded).
  pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, bool tool = false);
  /// Runs a tool of the build folder to its end; true when it ended with 0.
  /// The test's environment with the run's variables, as "NAME=value" texts.
  std::vector<std::string> EnvironmentFor(bool tool) const;
  bool RunTool(const std::string& tool, const std::vector<std::string>& arguments);
  int Wait(pid_t pid, std::chrono::seconds timeout);
  std::string m_home;
  std::map<std::string, std::string> m_environment;
  pid_t m_pid = -1;
  std::vector<pid_t> m_launched;
};

/// True when the build folder holds the module `name` (".so" added; instruments in "vst/").
bool ModuleBuilt(const std::string& name);

} // namespace app::test
