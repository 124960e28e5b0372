// The formatters of the system information component: the parsing of formats, sizes, and
// what each formatter renders from a small fixture (files, registry keys, the machine).
#include "content/navigation/BstrText.h"
#include "platform/registry/WinReg.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "reporter/probe/CFileInfo.h"
#include "reporter/probe/CFormatter.h"
#include "reporter/probe/CProcessInfo.h"
#include "reporter/probe/CRegistryInfo.h"
#include "reporter/probe/CSysInfo.h"
#include "reporter/probe/CSystemInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using navigation::OwnedBstr;

/// A formatter that renders one item whose letter values are the letters themselves.
class LetterFormatter final : public probe::CFormatter {
 public:
  LetterFormatter() : CFormatter("nNVCWASR") {}
  void Render() {
    RenderItem([](int index) { return std::string(1, "nNVCWASR"[index]) + "!"; });
  }
};

struct ParseCase {
  const char* format;
  const char* parsed;
  const char* rendered;
};

TEST(CFormatter, ParseSubstitutesEachLetterOnceAndLeavesTheRestLiteral) {
  const ParseCase cases[] = {
      {"%n %n", "%s %%n", "n! %n"},                   // the second code of a letter stays text
      {"%Q", "%%Q", "%Q"},                            // not a letter of the set
      {"%n%N%V%C%W%A%S%R", "%s%s%s%s%s%s%s%s", "n!N!V!C!W!A!S!R!"},
      {"100%", "100%%", "100%"},                      // a final percent sign
      {"%%n", "%%%n", "%%n"},  // "%%" is no escape: a percent sign before a non-letter stays
      {"no codes", "no codes", "no codes"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.format);
    LetterFormatter formatter;
    formatter.Parse(c.format);
    EXPECT_EQ(formatter.ParsedFormat(), c.parsed);
    formatter.Render();
    EXPECT_EQ(formatter.Output(), c.rendered);
  }
}

TEST(CFormatter, RecordsTheLettersInTheOrderTheyAppear) {
  LetterFormatter formatter;
  formatter.Parse("%S then %n");
  EXPECT_EQ(formatter.Indexes(), (std::vector<int>{6, 0, -1, -1, -1, -1, -1, -1}));
}

TEST(CFormatter, SizesStepUnitsPastAThousand) {
  const std::pair<double, const char*> cases[] = {
      {1010, "0.99KB"}, {1000, "1000.00bytes"}, {3.0 * 1024 * 1024 * 1024, "3.00GB"}, {0, "0.00bytes"},
      {5.0 * 1024 * 1024 * 1024 * 1024 * 1024, "5120.00TB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(probe::FormatSize(bytes, 2), text) << bytes;
  EXPECT_EQ(probe::FormatSize(2048, 0), "2KB");
}

TEST(CFormatter, TimesReadLikeTheSystemClock) {
  const std::string text = probe::FormatTime(std::time(nullptr));
  EXPECT_TRUE(std::regex_match(text, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} \\d{1,2} \\d{1,2}:\\d\\d:\\d\\d \\d{4}")))
      << text;
}

// ---- Files ----------------------------------------------------------------------------------

class FileWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Root() + "/sub");
    std::ofstream(Root() + "/a.txt") << "abc";
    std::ofstream(Root() + "/b.dat") << "12345";
    std::ofstream(Root() + "/README") << "x";
    std::ofstream(Root() + "/sub/c.txt") << "cc";
  }
  std::string Root() const { return m_folder.Path() + "/root"; }
  std::string Walk(const std::string& search, bool recursive, const std::string& format) {
    probe::CFileInfo info(Root(), recursive);
    info.Parse(format);
    info.Render(search);
    return info.Output();
  }
  sys::test::TestFolder m_folder;
};

TEST_F(FileWalk, PatternsComeFirstThenFoldersDepthFirst) {
  const std::string text = Walk("*.txt,*.dat", true, "%R;");
  EXPECT_EQ(text, "./a.txt;./sub/c.txt;./b.dat;");
  EXPECT_EQ(Walk("*.txt", false, "%n;"), "a.txt;");
}

TEST_F(FileWalk, StarDotStarMatchesNamesWithoutExtension) {
  const std::string text = Walk("*.*", false, "%n;");
  EXPECT_NE(text.find("README;"), std::string::npos) << text;
  EXPECT_NE(text.find("a.txt;"), std::string::npos) << text;
}

TEST_F(FileWalk, LinksToFoldersAreNotWalked) {
  fs::create_directories(m_folder.Path() + "/elsewhere");
  std::ofstream(m_folder.Path() + "/elsewhere/far.txt") << "far";
  fs::create_directory_symlink(m_folder.Path() + "/elsewhere", Root() + "/sub/away");
  fs::create_directory_symlink(Root(), Root() + "/loop");  // would never end if followed
  EXPECT_EQ(Walk("*.txt", true, "%R;"), "./a.txt;./sub/c.txt;");
}

TEST_F(FileWalk, AllEightLettersGiveTheirValues) {
  const std::string text = Walk("a.txt", false, "%n|%N|%V|%C|%W|%A|%S|%R");
  const std::string path = Root() + "/a.txt";
  const std::regex shape("a\\.txt\\|" + std::regex_replace(path, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                         "\\|\\|([A-Z][a-z]{2} .*)?\\|[A-Z][a-z]{2} .*\\|[A-Z][a-z]{2} .*\\|3\\|\\./a\\.txt");
  EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST_F(FileWalk, OurBinariesShowTheirBuildVersion) {
  probe::CFileInfo info(ZOLM_BIN_DIR, false);
  info.Parse("%V");
  info.Render("zolmprobe.so");
  EXPECT_TRUE(std::regex_match(info.Output(), std::regex("\\d+\\.\\d+\\.\\d+\\.\\d+"))) << info.Output();
}

TEST_F(FileWalk, ASparseFileShowsItsFullSize) {
  const std::string path = Root() + "/big.bin";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 5'000'000'000LL), 0);
  ::close(fd);
  com::ComPtr<probe::CSysInfo> info = com::MakeObject<probe::CSysInfo>();
  OwnedBstr search("big.bin"), folder(Root()), format("%S"), text;
  ASSERT_EQ(info->GetFileInformation(search.Get(), folder.Get(), 0, format.Get(), text.Out()), S_OK);
  EXPECT_EQ(text.Text(), "5000000000");
}

// ---- Registry -------------------------------------------------------------------------------

class RegistryWalk : public ::testing::Test {
 protected:
  void SetValue(const char* key, const char* name, DWORD type, const std::string& data) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(handle, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(handle);
  }
  HRESULT Query(const char* key, long recursive, const char* format, OwnedBstr& text) {
    com::ComPtr<probe::CSysInfo> info = com::MakeObject<probe::CSysInfo>();
    OwnedBstr keyText(key), formatText(format ? format : "");
    return info->GetRegistryInformation(keyText.Get(), recursive, formatText.Get(), text.Out());
  }
  registry::testing::TestHome m_home;
};

TEST_F(RegistryWalk, ValuesOfEachTypeAndTheSubKeys) {
  SetValue("SOFTWARE\\Corvane\\Zolm", "", REG_SZ, std::string("main\0", 5));
  SetValue("SOFTWARE\\Corvane\\Zolm", "Bytes", REG_BINARY, "\x01\xAB");
  SetValue("SOFTWARE\\Corvane\\Zolm", "Count", REG_DWORD, std::string("\x2A\0\0\0", 4));
  SetValue("SOFTWARE\\Corvane\\Zolm", "Path", REG_EXPAND_SZ, std::string("%HOME%\0", 7));
  SetValue("SOFTWARE\\Corvane\\Zolm\\Sub", "Name", REG_SZ, std::string("inner\0", 6));
  OwnedBstr text;
  ASSERT_EQ(Query("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Zolm", 1, "%R = \"%V\" (%T)\n", text), S_OK);
  EXPECT_EQ(text.Text(),
            ".\\Zolm\\ = \"main\" (REG_SZ)\n"
            ".\\Zolm\\Bytes = \"01 AB\" (REG_BINARY)\n"
            ".\\Zolm\\Count = \"42\" (REG_DWORD)\n"
            ".\\Zolm\\Path = \"REG_EXPAND_SZ\" (REG_EXPAND_SZ)\n"
            ".\\Zolm\\Sub\\Name = \"inner\" (REG_SZ)\n");
  ASSERT_EQ(Query("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Zolm", 0, nullptr, text), S_OK);
  EXPECT_EQ(text.Text().find("inner"), std::string::npos) << "not recursive";
  EXPECT_NE(text.Text().find("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Zolm\\Count = \"42\" (REG_DWORD)\n"), std::string::npos)
      << text.Text();
}

TEST_F(RegistryWalk, EmptyKeyFailsAndAMissingKeyIsEmpty) {
  com::ComPtr<probe::CSysInfo> info = com::MakeObject<probe::CSysInfo>();
  BSTR untouched = SysAllocString(L"keep");
  BSTR out = untouched;
  OwnedBstr empty("");
  EXPECT_EQ(info->GetRegistryInformation(empty.Get(), 1, nullptr, &out), E_FAIL);
  EXPECT_EQ(out, untouched);
  SysFreeString(untouched);
  OwnedBstr text;
  EXPECT_EQ(Query("HKEY_LOCAL_MACHINE\\SOFTWARE\\Nobody\\Here", 1, nullptr, text), S_OK);
  EXPECT_EQ(text.Text(), "");
  EXPECT_EQ(Query("HKEY_USERS\\.DEFAULT", 1, nullptr, text), S_OK);
  EXPECT_EQ(text.Text(), "");
  EXPECT_EQ(info->GetRegistryInformation(empty.Get(), 1, nullptr, nullptr), E_FAIL);
}

// ---- The machine and the process --------------------------------------------------------------

std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

TEST(CSystemInfo, ProcessorVendorAndCountMatchLscpu) {
  const std::string lscpu = CommandOutput("LC_ALL=C lscpu 2>/dev/null");
  std::smatch vendor, count;
  if (!std::regex_search(lscpu, vendor, std::regex("Vendor ID:\\s*(\\S+)")) ||
      !std::regex_search(lscpu, count, std::regex("\\nCPU\\(s\\):\\s*(\\d+)")))
    GTEST_SKIP() << "lscpu gives no vendor or count here";
  const std::string text = probe::CSystemInfo::ProcessorVendor();
  EXPECT_TRUE(text.starts_with(vendor[1].str())) << text;
  if (std::stoi(count[1]) > 1) {
    EXPECT_NE(text.find(" (" + count[1].str() + " processors) "), std::string::npos) << text;
  }
}

TEST(CSystemInfo, RootDriveTotalMatchesDf) {
  const std::string drives = probe::CSystemInfo::FixedDrives();
  const std::string df = CommandOutput("LC_ALL=C df -B1 --output=source,size / 2>/dev/null | tail -1");
  std::smatch fields;
  if (!std::regex_search(df, fields, std::regex("^(/dev/\\S+)\\s+(\\d+)")))
    GTEST_SKIP() << "the root folder is not on a block device here: " << df;
  const std::string expected = "/ " + probe::FormatSize(std::stod(fields[2]), 2) + " total, ";
  EXPECT_TRUE(drives.starts_with(expected) || drives.find("\n" + expected) != std::string::npos)
      << drives << "\nexpected " << expected;
}

TEST(CSystemInfo, DefaultFormatHoldsEveryPart) {
  com::ComPtr<probe::CSysInfo> info = com::MakeObject<probe::CSysInfo>();
  OwnedBstr text;
  ASSERT_EQ(info->GetSystemInformation(nullptr, text.Out()), S_OK);
  EXPECT_NE(text.Text().find("Physical Memory: "), std::string::npos) << text.Text();
  EXPECT_NE(text.Text().find("Paging File: "), std::string::npos);
  EXPECT_NE(text.Text().find("Virtual Memory: "), std::string::npos);
  EXPECT_EQ(info->GetSystemInformation(nullptr, nullptr), E_FAIL);
}

TEST(CProcessInfo, ListsTheProgramFirstAndItsLibraries) {
  probe::CProcessInfo info;
  info.Parse("%N\n");
  info.Render();
  const std::string text = info.Output();
  EXPECT_TRUE(text.starts_with(fs::canonical("/proc/self/exe").string() + "\n")) << text;
  EXPECT_NE(text.find("libc.so"), std::string::npos);
}

} // namespace
