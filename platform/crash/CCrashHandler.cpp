/*
 * Turns a fatal signal into report files and a separate reporter process, then lets the process
 * end by that same signal. The constructor prepares what the signal handler will need: paths in
 * fixed buffers, a stack of its own and a loaded unwinder. The handler can then work from global
 * state without building strings. It writes the dump, lists the mapped modules and forks the
 * reporter. ReportProblemWithoutDump takes the last two steps alone and returns to its caller.
 */
#include "platform/crash/CCrashHandler.h"

#include "platform/sys/ModulePath.h"
#include "platform/sys/PrivateFolder.h"
#include "platform/sys/TempPath.h"

#include <atomic>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace crash {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kStackFrames = 64;

using PathBuffer = std::array<char, kPathBytes>;

/// Everything the signal handler touches, made when the handler is armed.
struct ArmedState {
  bool armed = false;
  PathBuffer dumpPath{}, listPath{}, contextPath{}, reporterPath{}, programPath{};
  // Runs parallel to kSignals: entry i is the action that signal i had before arming.
  std::array<struct sigaction, std::size(kSignals)> previous{};
  std::vector<char> altStack;
  stack_t previousAltStack{};
  // The report list: paths handed to the reporter, one argument each.
  std::array<const char*, kMaxReportFiles> reportFiles{};
  std::size_t reportCount = 0;
  // The module table of the process list and /proc/self/maps read into a fixed buffer.
  std::array<char, 1 << 18> mapsText{};
  std::array<const char*, kMaxModules> modules{};
};

ArmedState g_state;
// Set by the first crash and never cleared, so a process writes crash reports once at most.
std::atomic<bool> g_crashed{false};

// The terminator must fit as well, so 4095 characters are accepted and 4096 refused. A path is
// never cut, since a shortened one would name another file.
bool CopyPath(PathBuffer& target, const std::string& text) {
  if (text.size() + 1 > target.size()) return false;
  std::memcpy(target.data(), text.c_str(), text.size() + 1);
  return true;
}

// ---- Async-signal-safe output ---------------------------------------------------------------

void WriteText(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  // write may take only part of the text, so the rest is offered again; an error drops it.
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Digits are produced from the last to the first, so the buffer is filled from its end. A 64-bit
// value needs at most 20 digits in base 10. In base 16, 255 comes out as 0xff.
void WriteNumber(int fd, std::uint64_t value, unsigned base) {
  char digits[32];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  if (base == 16) WriteText(fd, "0x");
  WriteText(fd, p);
}

int OpenReportFile(const char* path) {
  // Never through a link: a link planted under the report's name is refused, not followed.
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Stores the pointer, not the text, so `path` has to stay valid until the reporter starts. The
// callers pass buffers of g_state.
void AddReportFile(const char* path) {
  if (path[0] == '\0' || g_state.reportCount >= kMaxReportFiles) return;
  g_state.reportFiles[g_state.reportCount++] = path;
}

void WriteRegisters(int fd, const void* context) {
#if defined(__x86_64__)
  // With SA_SIGINFO the handler's third argument is the ucontext_t of the interrupted code, so
  // these are the registers at the fault, not the handler's own.
  const auto* uc = static_cast<const ucontext_t*>(context);
  static constexpr std::pair<const char*, int> kRegisters[] = {
      {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
      {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
      {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
      {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
  WriteText(fd, "registers:\n");
  for (const auto& [name, index] : kRegisters) {
    WriteText(fd, "  ");
    WriteText(fd, name);
    WriteText(fd, " ");
    WriteNumber(fd, static_cast<std::uint64_t>(uc->uc_mcontext.gregs[index]), 16);
    WriteText(fd, "\n");
  }
#else
  (void)context;
  WriteText(fd, "registers: not recorded on this processor\n");
#endif
}

bool WriteCrashDump(int signal, const siginfo_t* info, const void* context) {
  const int fd = OpenReportFile(g_state.dumpPath.data());
  if (fd < 0) return false;
  WriteText(fd, "Zolm crash dump\nsignal ");
  WriteNumber(fd, static_cast<std::uint64_t>(signal), 10);
  WriteText(fd, " (");
  // For signal 11 the line reads "signal 11 (SEGV)". A signal without an abbreviation yields null
  // and prints as a question mark.
  WriteText(fd, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
  WriteText(fd, ")\ncode ");
  // The code may be negative and is printed as its unsigned 32-bit pattern: -6 appears as
  // 4294967290.
  WriteNumber(fd, static_cast<std::uint64_t>(static_cast<std::uint32_t>(info ? info->si_code : 0)), 10);
  WriteText(fd, "\naddress ");
  WriteNumber(fd, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr), 16);
  WriteText(fd, "\nprocess ");
  WriteNumber(fd, static_cast<std::uint64_t>(::getpid()), 10);
  WriteText(fd, "\n");
  if (context) WriteRegisters(fd, context);
  WriteText(fd, "stack:\n");
  void* frames[kStackFrames];
  // backtrace_symbols_fd, which follows, writes straight to the file, whereas backtrace_symbols
  // would allocate memory, which is not allowed in a signal handler.
  const int count = ::backtrace(frames, static_cast<int>(kStackFrames));
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
  return true;
}

/// Reads /proc/self/maps into the fixed buffer and collects each mapped file once, in the
/// order the system lists them. Returns the number of modules.
std::size_t CollectModules() {
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return 0;
  std::size_t used = 0;
  // The kernel delivers the maps in pieces. One byte is kept back for the terminator; when the
  // buffer is full the read asks for 0 bytes, gets 0 and ends the loop, so the list is cut short.
  for (;;) {
    const ssize_t n = ::read(maps, g_state.mapsText.data() + used, g_state.mapsText.size() - 1 - used);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(maps);
  g_state.mapsText[used] = '\0';
  std::size_t count = 0;
  char* line = g_state.mapsText.data();
  while (*line != '\0' && count < kMaxModules) {
    char* end = std::strchr(line, '\n');
    // Cutting the line in place lets the module table point into the text without copies. The
    // entries therefore last only until the next call fills the buffer again.
    if (end) *end = '\0';
    // The path is the sixth field; only mapped files (absolute paths) are modules.
    char* path = std::strchr(line, '/');
    if (path) {
      bool seen = false;
      // A library is mapped in several segments, one line for each, so its path turns up
      // repeatedly.
      for (std::size_t i = 0; i < count && !seen; ++i) seen = std::strcmp(g_state.modules[i], path) == 0;
      if (!seen) g_state.modules[count++] = path;
    }
    if (!end) break;
    line = end + 1;
  }
  return count;
}

bool WriteProcessList() {
  // Collected before the file is opened, so that an empty result leaves no file behind.
  const std::size_t count = CollectModules();
  if (count == 0) return false;
  const int fd = OpenReportFile(g_state.listPath.data());
  if (fd < 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    WriteText(fd, g_state.modules[i]);
    // Marks the running program among its libraries; the path has to match the one recorded at
    // arming exactly.
    if (std::strcmp(g_state.modules[i], g_state.programPath.data()) == 0) WriteText(fd, " <<");
    WriteText(fd, "\n");
  }
  WriteText(fd, "\n.eod\n");
  ::close(fd);
  AddReportFile(g_state.listPath.data());
  return true;
}

/// Starts the reporter with the report files (fork and execv: no shell, nothing to quote).
/// Without a reporter, names the files on standard error.
bool StartCrashReporter() {
  // Two entries more than the files: the program's name in front and the null that execv needs at
  // the end. The array starts zeroed, so the null is there even with the maximum number of files.
  std::array<char*, kMaxReportFiles + 2> argv{};
  argv[0] = g_state.reporterPath.data();
  for (std::size_t i = 0; i < g_state.reportCount; ++i)
    argv[i + 1] = const_cast<char*>(g_state.reportFiles[i]);
  if (::access(g_state.reporterPath.data(), X_OK) == 0) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::execv(g_state.reporterPath.data(), argv.data());
      ::_exit(127);
    }
    // True means that the child was forked. The parent does not wait for it or learn whether execv
    // succeeded.
    if (child > 0) return true;
  }
  WriteText(STDERR_FILENO, "Zolm: the program failed; report files:");
  for (std::size_t i = 0; i < g_state.reportCount; ++i) {
    WriteText(STDERR_FILENO, " ");
    WriteText(STDERR_FILENO, g_state.reportFiles[i]);
  }
  WriteText(STDERR_FILENO, "\n");
  return false;
}

void RestorePreviousHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
}

void CrashSignalHandler(int signal, siginfo_t* info, void* context) {
  // sa_mask is empty, so another of the handled signals can arrive while the reports are being
  // written. The flag sends it past them to the default action, so that a fault in the report code
  // cannot start the reports over.
  if (!g_crashed.exchange(true)) {
    // ReportProblemWithoutDump may have left entries from an earlier report.
    g_state.reportCount = 0;
    if (WriteCrashDump(signal, info, context)) AddReportFile(g_state.dumpPath.data());
    WriteProcessList();
    StartCrashReporter();
  }
  // End the process as the signal would have: with the default action, raised again.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // A signal is blocked while its own handler runs. Without the unblocking, the raise would stay
  // pending until the handler returned.
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
}

} // namespace

CCrashHandler::CCrashHandler(const CrashHandlerOptions& options) {
  if (g_state.armed) return;
  std::string folder = options.folder;
  if (folder.empty()) {
    const sys::PathResult temp = sys::UserTempFolder();
    if (!temp) return;
    folder = temp.path;
  }
  const std::string program = sys::ProgramPath();
  // Without an option, the reporter is looked for beside the program itself.
  const std::string reporter = options.reporter.empty()
                                   ? sys::FolderOf(program) + "/" + kReporterName
                                   : options.reporter;
  // All paths are built now, since joining strings allocates memory. If one does not fit, the
  // constructor returns before touching any signal, and IsArmed stays false.
  if (!CopyPath(g_state.dumpPath, folder + "/" + kDumpFileName) ||
      !CopyPath(g_state.listPath, folder + "/" + kProcessListFileName) ||
      !CopyPath(g_state.contextPath, folder + "/" + kProgramContextFileName) ||
      !CopyPath(g_state.reporterPath, reporter) || !CopyPath(g_state.programPath, program))
    return;
  // backtrace loads its unwinder on first use; that must not happen inside the handler.
  void* frame[1];
  ::backtrace(frame, 1);

  // After a stack overflow the normal stack has no room for a handler, so SA_ONSTACK moves it to
  // this one of at least 64 KiB. sigaltstack applies to the calling thread only.
  g_state.altStack.resize(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
  stack_t stack{};
  stack.ss_sp = g_state.altStack.data();
  stack.ss_size = g_state.altStack.size();
  ::sigaltstack(&stack, &g_state.previousAltStack);

  struct sigaction action {};
  action.sa_sigaction = &CrashSignalHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &action, &g_state.previous[i]);
  g_state.armed = true;
}

CCrashHandler::~CCrashHandler() {
  if (!g_state.armed) return;
  // The handlers go back first, so that none of them is still installed when its alternate stack
  // is taken away.
  RestorePreviousHandlers();
  ::sigaltstack(&g_state.previousAltStack, nullptr);
  g_state.armed = false;
}

bool CCrashHandler::IsArmed() const { return g_state.armed; }
// The buffers start zeroed, so this and the getters below return empty text until a path has been
// copied in.
std::string CCrashHandler::DumpPath() const { return g_state.dumpPath.data(); }
std::string CCrashHandler::ProcessListPath() const { return g_state.listPath.data(); }
std::string CCrashHandler::ProgramContextPath() const { return g_state.contextPath.data(); }
std::string CCrashHandler::ReporterPath() const { return g_state.reporterPath.data(); }

// For a problem the program survives: there is no dump and no signal is raised. The result tells
// whether a reporter was forked, and false also covers a handler that is not armed.
bool ReportProblemWithoutDump() {
  if (!g_state.armed) return false;
  g_state.reportCount = 0;
  WriteProcessList();
  return StartCrashReporter();
}

} // namespace crash
