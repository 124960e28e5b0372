#pragma once
// The crash handler: while armed, a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
// SIGTRAP, SIGSYS) writes a report into the user's private temporary folder and starts the
// reporting program "zolm_courier" beside the running program with the paths of the report
// files, one argument each; then the signal ends the process as it would have.
//
// Report files: "Zolm_crash_dump.dmp", a text dump of our own (signal, code, fault address,
// registers, stack), and "Zolm_process_list.txt", one line per loaded module (its path, " <<"
// for the program itself), ended by "\n.eod\n". Everything the handler needs (paths, its
// alternate stack, the reporter's argument list) is made when it is armed, so the handler
// itself only makes async-signal-safe calls. Files are opened without following links; the
// first fault writes the report, a later one (in another thread or during the report) adds
// nothing. Without a reporter, a line on standard error names the files.

#include <cstddef>
#include <string>
#include <vector>

namespace crash {

/// File names of the report, in the report folder.
inline constexpr const char* kDumpFileName = "Zolm_crash_dump.dmp";
inline constexpr const char* kProcessListFileName = "Zolm_process_list.txt";
inline constexpr const char* kProgramContextFileName = "Zolm_program_context.txt";
/// The reporting program, beside the running program.
inline constexpr const char* kReporterName = "zolm_courier";
/// Most report files handed over and most modules listed.
inline constexpr std::size_t kMaxReportFiles = 8;
inline constexpr std::size_t kMaxModules = 256;

/// Where the report goes and who receives it; empty fields take the defaults.
struct CrashHandlerOptions {
  std::string folder;    ///< default: the user's private temporary folder
  std::string reporter;  ///< default: "zolm_courier" beside the running program
};

/// Arms the handler for its lifetime (one at a time in a process); the destructor puts the
/// previous handlers back. [the main thread, before other threads start]
class CCrashHandler {
 public:
  explicit CCrashHandler(const CrashHandlerOptions& options = {});
  ~CCrashHandler();
  CCrashHandler(const CCrashHandler&) = delete;
  CCrashHandler& operator=(const CCrashHandler&) = delete;

  /// True when the handler is armed (the report folder could be made).
  bool IsArmed() const;
  /// The paths the report uses.
  std::string DumpPath() const;
  std::string ProcessListPath() const;
  std::string ProgramContextPath() const;
  std::string ReporterPath() const;
};

/// A report without a dump: writes the process list and starts the reporter with it alone.
/// True when the reporter was started. Needs an armed handler. [UI thread]
bool ReportProblemWithoutDump();

} // namespace crash
