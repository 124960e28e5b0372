#include "app/tests/ProgramRun.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

namespace {

std::string Bin(const std::string& name) { return std::string(ZOLM_BIN_DIR) + "/" + name; }

} // namespace

bool ModuleBuilt(const std::string& name) {
  return std::filesystem::exists(Bin(name + ".so")) || std::filesystem::exists(Bin("vst/" + name + ".so"));
}

ProgramRun::ProgramRun(std::string home, std::map<std::string, std::string> environment)
    : m_home(std::move(home)), m_environment(std::move(environment)) {
  m_environment["ZOLM_HOME"] = m_home;
  m_environment["XDG_RUNTIME_DIR"] = m_home;
  m_environment["TMPDIR"] = m_home;
  // The catalogue, the packages and the content files of the run stay in its home as well.
  m_environment.try_emplace("XDG_DATA_HOME", m_home + "/data");
  m_environment["QT_QPA_PLATFORM"] = "offscreen";
  // The content window's pages run in the browser engine, which needs these flags on machines
  // without a GPU or a sandbox (a test run as root).
  m_environment.try_emplace("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

ProgramRun::~ProgramRun() {
  if (m_pid > 0) m_launched.push_back(m_pid);
  for (pid_t pid : m_launched) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

pid_t ProgramRun::Launch(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t pid = Spawn(program, arguments);
  if (pid > 0) m_launched.push_back(pid);
  return pid;
}

int ProgramRun::Stop(pid_t pid, int signal, std::chrono::seconds timeout) {
  ::kill(pid, signal);
  const int status = Wait(pid, timeout);
  std::erase(m_launched, pid);
  return status;
}

pid_t ProgramRun::Spawn(const std::string& program, const std::vector<std::string>& arguments, bool tool) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // A test that dies (a sanitizer's report ends it at once) takes what it started along, so
  // no program it left running holds the test's output open until ctest's time limit.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (const auto& [name, value] : m_environment) ::setenv(name.c_str(), value.c_str(), 1);
  // Under the sanitizers the tools, and the program with the browser engine of its content
  // window, are not checked for leaks: what the engine keeps to the end of the process, and
  // frees through a base of another size, is not ours to report.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                              (tool ? "detect_leaks=0" : "detect_leaks=0:new_delete_type_mismatch=0");
  ::setenv("ASAN_OPTIONS", options.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

int ProgramRun::Wait(pid_t pid, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

bool ProgramRun::RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
  const int status = Wait(Spawn(Bin(tool), arguments, true), std::chrono::seconds(120));
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ProgramRun::Install(const std::vector<std::string>& modules) {
  for (const std::string& module : modules)
    if (ModuleBuilt(module) && !RunTool("zolm-regsvr", {Bin(module + ".so")})) return false;
  return RunTool("zolm-install-values", {Bin("Skins/Zolm/skin.xml"), Bin("Skins/Zolm/menu.xml")});
}

bool ProgramRun::InstallAll() {
  std::vector<std::string> modules;
  for (const auto& file : std::filesystem::directory_iterator(ZOLM_BIN_DIR))
    if (file.path().extension() == ".so") modules.push_back(file.path().string());
  modules.insert(modules.begin(), "--if-changed");
  if (modules.size() > 1 && !RunTool("zolm-regsvr", modules)) return false;
  if (std::filesystem::exists(Bin("zolm-default-instrument")) && !RunTool("zolm-default-instrument", {"Sonarch"}))
    return false;
  return RunTool("zolm-install-values", {Bin("Skins/Zolm/skin.xml"), Bin("Skins/Zolm/menu.xml")});
}

bool ProgramRun::ShowSequencer() {
  return RunTool("zolm-install-values",
                 {"--show-sequencer", Bin("Skins/Zolm/skin.xml"), Bin("Skins/Zolm/menu.xml")});
}

bool ProgramRun::Start(const std::vector<std::string>& arguments) {
  m_pid = Spawn(Bin("Zolm"), arguments);
  return m_pid > 0;
}

int ProgramRun::RunToEnd(const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  return Wait(Spawn(Bin("Zolm"), arguments), timeout);
}

bool ProgramRun::WaitUntilCatching(int signal, std::chrono::seconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  const std::string status = "/proc/" + std::to_string(m_pid) + "/status";
  const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
  while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
    // "SigCgt:" is the hexadecimal mask of the signals the process has handlers for.
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & bit)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int ProgramRun::Terminate(std::chrono::seconds timeout) {
  if (m_pid <= 0) return -1;
  ::kill(m_pid, SIGTERM);
  const int status = Wait(m_pid, timeout);
  m_pid = -1;
  return status;
}

} // namespace app::test
