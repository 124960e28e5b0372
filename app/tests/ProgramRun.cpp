#include "app/tests/ProgramRun.h"

#include "platform/sys/tests/TestFolder.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

namespace {

std::string Bin(const std::string& name) { return std::string(ZOLM_BIN_DIR) + "/" + name; }

/// Whether `home` holds a registry yet.
bool HasRegistry(const std::string& home) {
  return std::filesystem::exists(home + "/user.reg") || std::filesystem::exists(home + "/machine.reg");
}

/// Copies the files and folders of `from` into `to`, each file's mentions of `from` (paths the
/// registration wrote into the home's values) made mentions of `to`; false when a step fails.
bool CopyHome(const std::string& from, const std::string& to) {
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(from, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    const std::filesystem::path target = to / entry->path().lexically_relative(from);
    // Links (the instrument folder's) are made anew in the copy: a copy of their target
    // would be read from a folder without the files beside it.
    if (entry->is_symlink()) continue;
    if (entry->is_directory()) {
      std::filesystem::create_directories(target, error);
      continue;
    }
    std::ifstream in(entry->path(), std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    std::ofstream out(target, std::ios::binary);
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  }
  return !error;
}

/// Makes "vst" in `home` the instrument folder of a run: links to the build's own instruments
/// only (the tone generator and the host's test instrument that keeps its sound as its
/// state), so that no test scans the machine's plug-in folders. False when a link cannot be made.
bool MakeInstrumentFolder(const std::string& home) {
  const std::filesystem::path folder = home + "/vst";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const std::string& module : {Bin("vst/Sonarch.so"), Bin("synthhost-test/synthstate.so")}) {
    if (!std::filesystem::exists(module)) continue;
    const std::filesystem::path link = folder / std::filesystem::path(module).filename();
    std::filesystem::remove(link, error);
    std::filesystem::create_symlink(module, link, error);
    if (error) return false;
  }
  return true;
}

/// Made as the process starts: a test that runs the program in its process points TMPDIR at
/// its own home, which goes with the test.
const sys::test::TestFolder registeredHome;

} // namespace

const std::string& ProgramRun::RegisteredHome() {
  static const bool registered = ProgramRun(registeredHome.Path()).RunInstallTools();
  static const std::string none;
  return registered ? registeredHome.Path() : none;
}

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

std::vector<std::string> ProgramRun::EnvironmentFor(bool tool) const {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  for (const auto& [name, value] : m_environment) variables[name] = value;
  // Under the sanitizers the tools, and the program with the browser engine of its content
  // window, are not checked for leaks: what the engine keeps to the end of the process, and
  // frees through a base of another size, is not ours to report.
  std::string& asan = variables["ASAN_OPTIONS"];
  asan += std::string(asan.empty() ? "" : ":") + (tool ? "detect_leaks=0" : "detect_leaks=0:new_delete_type_mismatch=0");
  std::vector<std::string> environment;
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  return environment;
}

pid_t ProgramRun::Spawn(const std::string& program, const std::vector<std::string>& arguments, bool tool) {
  // The child gets everything it needs ready made: the test's process has other threads (the
  // browser engine's, with the program in the test), one of which may hold the allocator's
  // lock as the process forks, so between fork and exec the child makes only async-signal-safe
  // calls. An allocation there can wait for ever (the address sanitizer's allocator does not
  // guard fork).
  std::vector<std::string> environment = EnvironmentFor(tool);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // A test that dies (a sanitizer's report ends it at once) takes what it started along, so
  // no program it left running holds the test's output open until ctest's time limit.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::execve(program.c_str(), argv.data(), envp.data());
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
  // Registering loads every module, which under the sanitizers takes most of the time of a
  // start: a fresh home begins as a copy of the home registered first, and the tools then find
  // every module unchanged since it was registered, as they do on each later start.
  if (!HasRegistry(m_home) && !RegisteredHome().empty() && !CopyHome(RegisteredHome(), m_home)) return false;
  return RunInstallTools();
}

bool ProgramRun::RunInstallTools() {
  std::vector<std::string> modules;
  for (const auto& file : std::filesystem::directory_iterator(ZOLM_BIN_DIR))
    if (file.path().extension() == ".so") modules.push_back(file.path().string());
  modules.insert(modules.begin(), "--if-changed");
  if (modules.size() > 1 && !RunTool("zolm-regsvr", modules)) return false;
  if (std::filesystem::exists(Bin("zolm-default-instrument")) &&
      (!MakeInstrumentFolder(m_home) || !RunTool("zolm-default-instrument", {"--folder", m_home + "/vst", "Sonarch"})))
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

pid_t ProgramRun::LaunchCopy(const std::vector<std::string>& arguments) { return Launch(Bin("Zolm"), arguments); }

std::optional<int> ProgramRun::Ended(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  std::erase(m_launched, pid);
  return status;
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
