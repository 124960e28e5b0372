// The crash handler in a program that fails: the report files it writes and the arguments
// its reporter receives (a stub that records them).
#include "platform/crash/CCrashHandler.h"
#include "platform/crash/tests/StubReporter.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using crash::testing::ReadFile;
using crash::testing::WriteStubReporter;

/// Runs the helper and waits for it and for `record` to be complete (the reporter outlives it).
int RunHelper(const std::string& mode, const std::string& folder, const std::string& reporter,
              const std::string& record, int expectedStarts) {
  const std::string command = std::string(ZOLM_BIN_DIR) + "/app_crash_helper " + mode + " '" +
                              folder + "' '" + reporter + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  crash::testing::WaitForStarts(record, expectedStarts);
  return status;
}

struct CrashCase {
  const char* mode;
  const char* folderName;
  int signal;
};

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReport, WritesDumpAndModuleListAndStartsTheReporter) {
  const CrashCase& c = GetParam();
  sys::test::TestFolder base;
  const std::string folder = base.Path() + "/" + c.folderName;
  fs::create_directory(folder);
  const std::string record = base.Path() + "/arguments.txt";
  const std::string reporter = WriteStubReporter(base.Path(), record);
  const int status = RunHelper(c.mode, folder, reporter, record, 1);
  ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal))
      << "the process ends by its signal, status " << status;

  const std::string dump = ReadFile(folder + "/" + crash::kDumpFileName);
  EXPECT_NE(dump.find("signal " + std::to_string(c.signal)), std::string::npos) << dump;
  EXPECT_NE(dump.find("stack:"), std::string::npos);
#if defined(__x86_64__)
  EXPECT_NE(dump.find("rip 0x"), std::string::npos);
#endif
  const std::string list = ReadFile(folder + "/" + crash::kProcessListFileName);
  EXPECT_NE(list.find("app_crash_helper <<\n"), std::string::npos) << list;
  EXPECT_NE(list.find("libc"), std::string::npos);
  EXPECT_TRUE(list.ends_with("\n.eod\n"));
  EXPECT_EQ(ReadFile(record), folder + "/" + crash::kDumpFileName + "\n" + folder + "/" +
                                  crash::kProcessListFileName + "\n--\n")
      << "one argument per path, the dump first, blanks and all";
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashReport,
                         ::testing::Values(CrashCase{"segv", "reports", SIGSEGV},
                                           CrashCase{"abort", "with blank", SIGABRT}));

TEST(CrashReport, ReportsWithoutDumpCarryOnlyTheirOwnFiles) {
  sys::test::TestFolder base;
  const std::string record = base.Path() + "/arguments.txt";
  const std::string reporter = WriteStubReporter(base.Path(), record);
  const int status = RunHelper("report", base.Path(), reporter, record, 2);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string list = base.Path() + "/" + crash::kProcessListFileName;
  EXPECT_EQ(ReadFile(record), list + "\n--\n" + list + "\n--\n");
  EXPECT_FALSE(fs::exists(base.Path() + "/" + crash::kDumpFileName));
}

TEST(CrashReport, ALinkUnderTheReportNameIsNotFollowed) {
  sys::test::TestFolder base;
  const std::string target = base.Path() + "/victim.txt";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, base.Path() + "/" + crash::kDumpFileName);
  const std::string record = base.Path() + "/arguments.txt";
  const std::string reporter = WriteStubReporter(base.Path(), record);
  RunHelper("segv", base.Path(), reporter, record, 1);
  EXPECT_EQ(ReadFile(target), "keep");
  EXPECT_EQ(ReadFile(record), base.Path() + "/" + crash::kProcessListFileName + "\n--\n")
      << "no dump: the list alone";
}

TEST(CrashReport, WithoutAReporterAStandardErrorLineNamesTheFiles) {
  sys::test::TestFolder base;
  const std::string command = std::string(ZOLM_BIN_DIR) + "/app_crash_helper segv '" +
                              base.Path() + "' '" + base.Path() + "/missing' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  EXPECT_NE(out.find(base.Path() + "/" + crash::kProcessListFileName), std::string::npos) << out;
}

} // namespace
