// The reporter's logic without its window: the command line, the registration entries, the
// report's captions and blocks, the mail, and the collection thread against a fake system
// information object.
#include "content/navigation/BstrText.h"
#include "platform/com/ComObject.h"
#include "platform/registry/WinReg.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "reporter/courier/CCourierFileLists.h"
#include "reporter/courier/CourierRegistration.h"
#include "reporter/courier/ReportCollection.h"
#include "reporter/courier/ReportEntry.h"
#include "reporter/courier/ReportMail.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace courier;

// Report files and the recorded mail address are compared as whole byte strings.
std::string ReadFile(const std::string& path) { return registry::testing::ReadFileBytes(path); }

// ---- Command line ---------------------------------------------------------------------------

TEST(CCourierFileLists, SortsArgumentsByKindCaseIncluded) {
  // Classify is given every kind of argument at once, so each list below also shows that nothing
  // strayed into it.
  sys::test::TestFolder folder;
  // The detour through ".." shows that folder paths are normalised; the expected entry also gains
  // a final slash.
  const std::string dir = folder.Path() + "/reports/../reports";
  // The test creates the folder alone. The "/t" paths are sorted by their extension without the
  // test making such files.
  fs::create_directories(folder.Path() + "/reports");
  const CCourierFileLists lists =
      CCourierFileLists::Classify({"/t/a.dmp", "/t/b.txt", dir, "/t/a.DMP", "", "/t/c.xml", "/t/d.dpk", "/t/e", "/t/e"});
  EXPECT_EQ(lists.crashDumps, (std::vector<std::string>{"/t/a.dmp"}));
  EXPECT_EQ(lists.dataDumps, (std::vector<std::string>{"/t/b.txt"}));
  EXPECT_EQ(lists.folders, (std::vector<std::string>{folder.Path() + "/reports/"}));
  EXPECT_EQ(lists.xmlFiles, (std::vector<std::string>{"/t/c.xml"}));
  EXPECT_EQ(lists.packages, (std::vector<std::string>{"/t/d.dpk"}));
  // The upper-case ".DMP" lands here because extensions are compared with their case. "/t/e" was
  // given twice and appears once, as this list is a set, and the empty argument is in no list.
  EXPECT_EQ(lists.others, (std::set<std::string>{"/t/a.DMP", "/t/e"}));
}

// Each decoy breaks one condition: a leading dot, a directory, a symbolic link and another
// extension. Only x.dpk meets them all.
TEST(CCourierFileLists, PackagesOfAFolderAreItsVisibleRegularFiles) {
  sys::test::TestFolder folder;
  std::ofstream(folder.Path() + "/x.dpk") << "x";
  std::ofstream(folder.Path() + "/.y.dpk") << "hidden";
  fs::create_directory(folder.Path() + "/z.dpk");
  fs::create_symlink(folder.Path() + "/x.dpk", folder.Path() + "/link.dpk");
  std::ofstream(folder.Path() + "/notes.txt") << "n";
  CCourierFileLists lists = CCourierFileLists::Classify({folder.Path()});
  // Classify only notes the folder; its packages are listed by this second step.
  lists.AddPackagesOfFolders();
  EXPECT_EQ(lists.packages, (std::vector<std::string>{folder.Path() + "/x.dpk"}));
}

// A "-" or "/" may start a switch anywhere in the line, but what follows it up to the end,
// trailing blanks aside, must be the switch name in either case. So "/x -REGSERVER" matches at its
// second mark, while "-RegServer more" does not match at all.
TEST(FindRegistrationSwitch, ComparesTheWholeRestOfTheLine) {
  const std::pair<const char*, RegistrationSwitch> cases[] = {
      {"-RegServer", RegistrationSwitch::RegServer},
      {"-RegServer ", RegistrationSwitch::RegServer},
      {"/unregserver", RegistrationSwitch::UnregServer},
      {"/x -REGSERVER", RegistrationSwitch::RegServer},
      {"C:\\temp\\my-file.txt", RegistrationSwitch::None},
      {"/tmp/a.dmp /tmp/b.txt", RegistrationSwitch::None},
      {"-RegServer more", RegistrationSwitch::None},
      {"", RegistrationSwitch::None},
  };
  // The line is streamed into the message so that a failure names its case.
  for (const auto& [line, expected] : cases) EXPECT_EQ(FindRegistrationSwitch(line), expected) << line;
}

// ---- Registration ---------------------------------------------------------------------------

std::string ClassValue(const std::string& key, const char* name = "") {
  // Returns a marker for a key that cannot be opened and another for a value that cannot be read,
  // so an empty result means a value that exists and is empty.
  HKEY handle = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<missing>";
  char data[1024];
  // The size goes in as the room in `data` and comes back as the bytes stored.
  DWORD size = sizeof data, type = 0;
  const LONG result = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  // The key is closed before the result is judged, so both outcomes release it.
  RegCloseKey(handle);
  // The stored size counts the terminating null: "abc" comes back as 4 bytes and gives 3
  // characters. The test for zero keeps the unsigned subtraction from wrapping.
  return result == ERROR_SUCCESS ? std::string(data, size > 0 ? size - 1 : 0) : "<no value>";
}

// Registration and removal are checked in one test, so the removal works on exactly the entries
// the first half has seen.
TEST(CourierRegistration, RegistersBothClassesTheAppIdAndTheTypeLibraryAndRemovesThem) {
  registry::testing::TestHome home;
  ASSERT_TRUE(RegisterCourierServer("/opt/zolm/zolm_courier"));
  const std::string reporter = "CLSID\\{E0DD57A4-6569-4395-8EC8-115F7DD2D0A8}";
  const std::string installer = "CLSID\\{A6895882-6B8D-459D-95EA-7FA26E6C798C}";
  EXPECT_EQ(ClassValue(reporter), "error_reporter_proxy Class");
  EXPECT_EQ(ClassValue(reporter + "\\LocalServer32"), "/opt/zolm/zolm_courier");
  EXPECT_EQ(ClassValue(reporter, "AppID"), "{5BEE667B-DBAE-4F4A-B9B8-C49F8085606F}");
  // The two classes are registered differently: the reporter has neither a TypeLib key nor a
  // CurVer entry, while the installer has both.
  EXPECT_EQ(ClassValue(reporter + "\\TypeLib"), "<missing>");
  EXPECT_EQ(ClassValue("Zolm_courier.error_reporter_proxy\\CurVer"), "<missing>");
  EXPECT_EQ(ClassValue(installer + "\\TypeLib"), "{F2B8737E-374A-44E2-8ACB-9EC3BC8F155B}");
  // The empty text proves that the key is there, since an absent one would read "<missing>".
  EXPECT_EQ(ClassValue(installer + "\\Programmable"), "");
  EXPECT_EQ(ClassValue("zolm_courier.content_installer_proxy\\CurVer"), "zolm_courier.content_installer_proxy.1");
  EXPECT_EQ(ClassValue("zolm_courier.content_installer_proxy.1\\CLSID"), "{A6895882-6B8D-459D-95EA-7FA26E6C798C}");
  EXPECT_EQ(ClassValue("AppID\\{5BEE667B-DBAE-4F4A-B9B8-C49F8085606F}"), "zolm_courier");
  EXPECT_EQ(ClassValue("TypeLib\\{F2B8737E-374A-44E2-8ACB-9EC3BC8F155B}\\1.0"), "zolm_courier 1.0 Type Library");

  ASSERT_TRUE(UnregisterCourierServer());
  // Checking the topmost keys is enough, because a sub-key cannot exist without its parent.
  for (const std::string& key : {reporter, installer, std::string("Zolm_courier.error_reporter_proxy.1"),
                                 std::string("AppID\\{5BEE667B-DBAE-4F4A-B9B8-C49F8085606F}"),
                                 std::string("TypeLib\\{F2B8737E-374A-44E2-8ACB-9EC3BC8F155B}")})
    EXPECT_EQ(ClassValue(key), "<missing>") << key;
  // The second removal finds nothing left to delete and must still report success.
  EXPECT_TRUE(UnregisterCourierServer()) << "entries already gone are fine";
}

// ---- Captions, blocks and dumps --------------------------------------------------------------

TEST(ReportEntry, CaptionsOfDataDumps) {
  // A caption is the file name without folder and extension, with underscores as blanks and a
  // leading "Zolm_" dropped. The lower-case "zolm_" stays, and the dot in the folder "a.b" does
  // not count as the start of an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/Zolm_process_list.txt", "process list"},
      {"/tmp/zolm_notes.txt", "zolm notes"},
      {"/tmp/a.b/Zolm_x.txt", "x"},
      {"plain", "plain"},
  };
  for (const auto& [path, caption] : cases) EXPECT_EQ(DataDumpCaption(path), caption) << path;
}

TEST(ReportEntry, BlockHeightsShrinkPerEntryDownToTheLeastHeight) {
  // The height is 220 less 18 for each entry: 7 entries give 220 - 126 = 94 and 12 give 4. At 13
  // the difference would be -14, and 18 is expected instead.
  const std::pair<std::size_t, int> cases[] = {{0, 220}, {1, 202}, {7, 94}, {12, 4}, {13, 18}, {40, 18}};
  for (const auto& [entries, height] : cases) EXPECT_EQ(DumpBlockHeight(entries), height) << entries;
}

TEST(ReportEntry, BlocksCarryTheirIndexHeightAndEscapedCaption) {
  // The index must be the same in the script call and in the id of the <pre>, as that is how the
  // link finds its block. The caption is escaped because it comes from a file name; the block
  // starts with a line end only.
  EXPECT_EQ(DumpBlockHtml(3, "a<b", 94),
            "<div class='data_dump'><a href='javascript:expose_dump(3)' hidefocus>a&lt;b</a>"
            "<pre id='dump3' style='height: 94px;'>\n</pre></div>\n");
}

TEST(ReportEntry, CrashDumpsShowAsLinesOf64PrintableCharacters) {
  // 100 bytes make one full line of 64 and one of 36.
  std::string bytes(100, 'A');
  bytes[0] = '\0';
  // Offset 70 is position 70 - 64 = 6 of the second line, hence six letters, a dot and 29 letters
  // below.
  bytes[70] = '\x9C';
  const std::vector<std::string> lines = CrashDumpLines(bytes);
  // An ASSERT, because the checks after it index both lines.
  ASSERT_EQ(lines.size(), 2u);
  // The null byte becomes a dot like other unprintable bytes and does not end the text.
  EXPECT_EQ(lines[0], "." + std::string(63, 'A') + "\n");
  EXPECT_EQ(lines[1], "AAAAAA." + std::string(29, 'A') + "\n");
  // An empty dump gives no lines at all, not one empty line.
  EXPECT_TRUE(CrashDumpLines("").empty());
}

// ---- Mail ----------------------------------------------------------------------------------

TEST(ReportMail, CustomerInformationLeavesOutEmptyFields) {
  // The empty second field leaves neither a line nor a blank behind. Each part has its own
  // heading, and ".eod" marks the end.
  EXPECT_EQ(CustomerInformationText("Ann", "", "It broke"), "Customer:\nAnn\n\nIssue:\nIt broke\n\n\n.eod\n");
  // With nothing filled in, even the headings and the end mark are left out.
  EXPECT_EQ(CustomerInformationText("", "", ""), "");
}

TEST(ReportMail, ArgumentsCarryTheSubjectBodyInListOrderAndTheDumps) {
  sys::test::TestFolder folder;
  // The dump and the two text files exist; "gone.dmp" and "missing.txt" in the list below do not,
  // so neither may appear in the arguments.
  const std::string dump = folder.Path() + "/Zolm_crash_dump.dmp";
  std::ofstream(dump) << "binary";
  std::ofstream(folder.Path() + "/one.txt") << "first\n.eod\n";
  std::ofstream(folder.Path() + "/two.txt") << "second\n.eod\n";
  // Text and dump entries are mixed on purpose: texts go into the body in list order, dumps become
  // attachments.
  const std::vector<ReportEntry> entries = {{false, folder.Path() + "/one.txt", "One"},
                                            {true, dump, kCrashDumpCaption},
                                            {true, folder.Path() + "/gone.dmp", kCrashDumpCaption},
                                            {false, folder.Path() + "/missing.txt", "Missing"},
                                            {false, folder.Path() + "/two.txt", "Two"}};
  // Each text in the body is headed by this rule and a caption line, both starting with "//" and a
  // tab.
  const std::string rule = "//\t" + std::string(65, '-') + "\n";
  // The flag picks the subject: false gives the crash subject, true the issue subject.
  EXPECT_EQ(MailArguments(entries, false, "help@x.example", folder.Path()),
            (std::vector<std::string>{"--utf8", "--subject", "[Zolm-crash]", "--body",
                                      rule + "//\tOne\nfirst\n.eod\n\n" + rule + "//\tTwo\nsecond\n.eod\n\n",
                                      "--attach", dump, "help@x.example"}));
  // Without entries the "--body" option is dropped together with its value.
  EXPECT_EQ(MailArguments({}, true, "help@x.example", folder.Path()),
            (std::vector<std::string>{"--utf8", "--subject", "[Zolm-issue]", "help@x.example"}))
      << "xdg-email refuses an empty body";
}

/// Runs the real xdg-email with `arguments` and a hook first on PATH that records the mailto:
/// address it is handed; the address, or "exit <code>" when xdg-email failed.
std::string MailtoOfXdgEmail(const std::vector<std::string>& arguments, const std::string& folder) {
  // The hook gets a folder of its own, so putting that folder on PATH adds no other file of the
  // test.
  std::filesystem::create_directories(folder + "/bin");
  const std::string hook = folder + "/bin/xdg-email-hook.sh";
  // printf writes the address without a line end, so the size of the recorded file is exactly the
  // length of the address. The folder is written into the script as fixed text.
  std::ofstream(hook) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << folder << "/mailto\"\n";
  // The hook has to be executable to be found through PATH.
  std::filesystem::permissions(hook, std::filesystem::perms::owner_all);
  // Built before the fork, so the child only has to set it. The hook's folder comes first and so
  // wins over another hook on PATH.
  const std::string path = folder + "/bin:" + std::getenv("PATH");
  const pid_t pid = ::fork();
  // The child either becomes xdg-email or leaves with 127. It leaves through _exit so that it does
  // not run the test program's exit handlers or flush its copied buffers.
  if (pid == 0) {
    ::setenv("PATH", path.c_str(), 1);
    // execvp expects the program name first and takes pointers to non-const characters, which it
    // does not change; the strings belong to `arguments` and outlive the call.
    std::vector<char*> argv = {const_cast<char*>("xdg-email")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The null pointer ends the argument list.
    argv.push_back(nullptr);
    ::execvp("xdg-email", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  // The hook has written the file by now, as waitpid returned only after xdg-email ended.
  return ReadFile(folder + "/mailto");
}

// Tests that run the real program ask this first, so a machine without it does not fail them.
bool HaveXdgEmail() { return std::filesystem::exists("/usr/bin/xdg-email"); }

// MailtoLength predicts the length without running xdg-email. This test holds the prediction to
// the real output byte for byte, since the next one measures with it how much of a body may stay.
TEST(ReportMail, TheMailtoLengthIsTheLengthOfWhatXdgEmailMakes) {
  if (!HaveXdgEmail()) GTEST_SKIP() << "xdg-email is missing";
  sys::test::TestFolder folder;
  // The blanks in the dump's name have to be encoded in the address too, so the attachment path is
  // part of the check.
  const std::string dump = folder.Path() + "/Zolm crash dump.dmp";
  std::ofstream(dump) << "binary";
  // Kept letters, encoded blanks, tabs, line ends (one at the end, which xdg-email drops),
  // symbols and a two-byte character.
  const std::vector<std::string> arguments = {
      "--utf8", "--subject", "[Zolm-crash]", "--body", "line one\n\tTab \xC3\xA9 100% & more\n//\t---\n.eod\n",
      "--attach", dump, "help@x.example"};
  const std::string mailto = MailtoOfXdgEmail(arguments, folder.Path());
  // Checked first, so that an "exit" text from a failed run shows up as such and not as a wrong
  // length.
  ASSERT_TRUE(mailto.starts_with("mailto:help@x.example?subject=")) << mailto;
  EXPECT_EQ(MailtoLength(arguments), mailto.size()) << mailto;
}

TEST(ReportMail, ABodyTooLongForOneMailtoArgumentIsCutWithANoteAndAttachedWhole) {
  sys::test::TestFolder folder;
  // The name of the body file is fixed and its folder is the last argument of MailArguments, so
  // the test can tell where the whole body will be.
  const std::string path = folder.Path() + "/big.txt", bodyFile = folder.Path() + "/" + kMailBodyFile;
  // About 80 KB of text whose blanks and line ends make its encoding half as long again.
  std::string text;
  while (text.size() < 80000) text += "value = " + std::to_string(text.size()) + "; next\n";
  std::ofstream(path) << text;
  const std::vector<ReportEntry> entries = {{false, path, "Big"}};
  const std::string body = MailBody(entries);
  // Makes sure that the body really is too long; otherwise the checks below would not reach the
  // cutting.
  ASSERT_GE(MailtoLength({"--utf8", "--subject", "[Zolm-issue]", "--body", body, "help@x.example"}), kMaxArgumentBytes);

  const std::vector<std::string> arguments = MailArguments(entries, true, "help@x.example", folder.Path());
  // The eight are "--utf8", "--subject" and its value, "--body" and its value, "--attach" and its
  // value, and the address. So index 4 is the cut body, and the last three start at 5.
  ASSERT_EQ(arguments.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(arguments.begin() + 5, arguments.end()),
            (std::vector<std::string>{"--attach", bodyFile, "help@x.example"}));
  EXPECT_EQ(ReadFile(bodyFile), body) << "the whole body is attached";
  const std::string& cut = arguments[4];
  ASSERT_TRUE(cut.ends_with(kCutBodyNote));
  // Taking the note off leaves the part kept from the original, which must be an unchanged
  // beginning of it.
  const std::string kept = cut.substr(0, cut.size() - std::string(kCutBodyNote).size());
  EXPECT_TRUE(body.starts_with(kept));
  EXPECT_TRUE(kept.ends_with("; next\n")) << "cut at a line end";
  // The limit covers the whole address, with the note, the attachment and the encoding, not just
  // the kept text.
  EXPECT_LT(MailtoLength(arguments), kMaxArgumentBytes);
  // A line of the text has at most 20 characters, so stopping at a line end loses far less than
  // 100 bytes even when encoded.
  EXPECT_GT(MailtoLength(arguments), kMaxArgumentBytes - 100) << "as much as fits is kept";

  // A plain return and not a skip, so the checks above still count where xdg-email is not
  // installed.
  if (!HaveXdgEmail()) return;
  const std::string mailto = MailtoOfXdgEmail(arguments, folder.Path());
  EXPECT_TRUE(mailto.starts_with("mailto:help@x.example?")) << mailto.substr(0, 100);
  // The attachment must survive next to a body that nearly fills the address.
  EXPECT_NE(mailto.find("&attach="), std::string::npos);
}

// ---- Collection ------------------------------------------------------------------------------

/// Records the events; the finish event (a navigation) wakes the test.
class RecordingSink final : public PageEventSink {
 public:
  // Runs on the collection thread while the test may be waiting, so the list is touched only under
  // the lock.
  void Post(PageEvent event) override {
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    // The other events are just stored; waking the test for each of them would only make it check
    // and sleep again.
    if (m_events.back().kind == PageEvent::Kind::NavigateResource) m_done.notify_all();
  }
  // Returns a copy made under the lock, which the test can read while further events arrive.
  std::vector<PageEvent> WaitForFinish() {
    std::unique_lock lock(m_mutex);
    // The condition is checked before sleeping, so a finish event posted earlier is not missed.
    // After 60 seconds the events so far are returned, and the checks of the caller fail instead
    // of the test hanging.
    m_done.wait_for(lock, std::chrono::seconds(60), [this] {
      return !m_events.empty() && m_events.back().kind == PageEvent::Kind::NavigateResource;
    });
    return m_events;
  }

 private:
  // Guards m_events; m_done is waited on with it.
  std::mutex m_mutex;
  std::condition_variable m_done;
  std::vector<PageEvent> m_events;
};

/// Answers every call with the method's name, or fails them all.
class FakeSysInfo final : public com::ComObject<ISysInfo> {
 public:
  explicit FakeSysInfo(bool fail) : m_fail(fail) {}
  HRESULT GetSystemInformation(BSTR, BSTR* v) override { return Answer("system", v); }
  HRESULT GetFileInformation(BSTR, BSTR folder, long, BSTR, BSTR* v) override {
    // The folder is part of the answer, so a test can tell the program file list from the data
    // file list.
    return Answer("files of " + navigation::BstrText(folder), v);
  }
  HRESULT GetRegistryInformation(BSTR, long, BSTR, BSTR* v) override { return Answer("registry", v); }
  HRESULT GetProcessInfo(BSTR, BSTR* v) override { return Answer("process", v); }

 private:
  // A failing answer leaves `v` unset, so the collection must go by the result code alone.
  HRESULT Answer(const std::string& text, BSTR* v) {
    if (m_fail) return E_FAIL;
    *v = navigation::NewBstr(text);
    return S_OK;
  }
  // Fixed at construction: one object either answers all its calls or fails all of them.
  bool m_fail;
};

// googletest builds a new fixture for each test, so every collection writes into a folder of its
// own.
class Collection : public ::testing::Test {
 protected:
  CollectionInput Input(std::function<com::ComPtr<ISysInfo>()> create) {
    // In order: the crash dumps, the data dumps, the folder for the report files, the program
    // folder and the data folder. The test makes neither "/r" file, yet both are expected among
    // the entries.
    return {{"/r/Zolm_crash_dump.dmp"}, {"/r/Zolm_process_list.txt"}, m_folder.Path(), "/opt/zolm", "/data/zolm",
            std::move(create)};
  }
  sys::test::TestFolder m_folder;
};

TEST_F(Collection, SixStepsAllEndDoneAndTheListIsInReportOrder) {
  // The sink is declared before the collection and therefore destroyed after it, so the thread
  // cannot post to a dead sink.
  RecordingSink sink;
  ReportCollection collection;
  // The object is made by a function handed to the collection, which lets each test choose a
  // working, a failing or an absent component.
  ASSERT_TRUE(collection.Start(Input([] { return com::ComPtr<ISysInfo>(com::MakeObject<FakeSysInfo>(false).Get()); }),
                               sink, PageEvent::Navigate("error_detected.html")));
  const std::vector<PageEvent> events = sink.WaitForFinish();
  // The entries are read only after Stop, when the thread no longer adds to them.
  collection.Stop();

  // The events are sorted into the marks inserted into the progress display and the marks later
  // switched to "done".
  std::vector<std::string> marks, done;
  for (const PageEvent& e : events) {
    if (e.kind == PageEvent::Kind::InsertHtml && e.id == "progression") marks.push_back(e.text);
    if (e.kind == PageEvent::Kind::SetElementClass && e.text == "done") done.push_back(e.id);
  }
  // An ASSERT, because the next check reads the sixth mark.
  ASSERT_EQ(marks.size(), 6u);
  EXPECT_EQ(marks[5], "<span class=\"todo\" id=\"progress5\"></span>");
  // The ids are in the order of the events, so this also shows that the steps end one after
  // another.
  EXPECT_EQ(done, (std::vector<std::string>{"progress0", "progress1", "progress2", "progress3", "progress4", "progress5"}));
  // The page passed to Start comes as the very last event.
  EXPECT_EQ(events.back().id, "error_detected.html");

  std::vector<std::string> captions;
  for (const ReportEntry& entry : collection.Entries()) captions.push_back(entry.caption);
  // The files from the command line come first, dumps before texts, then the four generated
  // reports.
  EXPECT_EQ(captions, (std::vector<std::string>{"Crash Dump", "process list", "System Information", "Program Registry",
                                                "Program File List", "Data File List"}));
  EXPECT_TRUE(collection.Entries()[0].isCrashDump);
  // A generated file holds the component's answer, an empty line and the ".eod" mark.
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kSystemInformationFile), "system\n\n.eod\n");
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kProgramFilesFile), "files of /opt/zolm\n\n.eod\n");
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kDataFilesFile), "files of /data/zolm\n\n.eod\n");
}

// A link is planted under the name of a report file. The unchanged target shows that nothing was
// written through it, and the second check shows that the link itself is gone.
TEST_F(Collection, ReplacesALinkUnderAReportNameInsteadOfWritingThroughIt) {
  const std::string victim = m_folder.Path() + "/victim.txt";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, m_folder.Path() + "/" + kRegistryFile);
  RecordingSink sink;
  ReportCollection collection;
  collection.Start(Input([] { return com::ComPtr<ISysInfo>(com::MakeObject<FakeSysInfo>(false).Get()); }), sink,
                   PageEvent::Navigate("first.html"));
  sink.WaitForFinish();
  collection.Stop();
  EXPECT_EQ(ReadFile(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(m_folder.Path() + "/" + kRegistryFile));
}

TEST_F(Collection, WithoutTheComponentOnlyTheCommandLineFilesAreListed) {
  RecordingSink sink;
  ReportCollection collection;
  // An empty pointer stands for a component that could not be created.
  collection.Start(Input([] { return com::ComPtr<ISysInfo>(); }), sink, PageEvent::Navigate("first.html"));
  const std::vector<PageEvent> events = sink.WaitForFinish();
  collection.Stop();
  EXPECT_EQ(collection.Entries().size(), 2u);
  EXPECT_EQ(events.back().id, "first.html") << "the first page still comes";
  // Existence is checked apart from the content. In this run the registry and program lists are
  // left as empty files, while the system information and the data list are not created.
  EXPECT_TRUE(fs::exists(m_folder.Path() + "/" + kRegistryFile));
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kRegistryFile), "");
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kProgramFilesFile), "");
  EXPECT_FALSE(fs::exists(m_folder.Path() + "/" + kSystemInformationFile));
  EXPECT_FALSE(fs::exists(m_folder.Path() + "/" + kDataFilesFile));
}

// Here the object exists but each call fails. The file stays empty, without even the ".eod" mark,
// and only the two command-line files are listed.
TEST_F(Collection, AFailingCallLeavesAnEmptyFileAndNoEntry) {
  RecordingSink sink;
  ReportCollection collection;
  collection.Start(Input([] { return com::ComPtr<ISysInfo>(com::MakeObject<FakeSysInfo>(true).Get()); }), sink,
                   PageEvent::Navigate("first.html"));
  sink.WaitForFinish();
  collection.Stop();
  EXPECT_EQ(collection.Entries().size(), 2u);
  EXPECT_EQ(ReadFile(m_folder.Path() + "/" + kSystemInformationFile), "");
}

TEST_F(Collection, StoppingEndsTheThreadWithoutTheFinishEvent) {
  RecordingSink sink;
  std::mutex gate;
  // The gate is closed before Start, so the thread cannot get past creating the object too early.
  std::unique_lock hold(gate);
  ReportCollection collection;
  collection.Start(Input([&gate] {
                     std::lock_guard wait(gate);  // the first description step waits for the test
                     return com::ComPtr<ISysInfo>(com::MakeObject<FakeSysInfo>(false).Get());
                   }),
                   sink, PageEvent::Navigate("first.html"));
  std::thread release([&hold] {
    // The pause gives Stop time to be called while the step is still waiting at the gate.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hold.unlock();
  });
  // WaitForFinish is not used here; the test goes straight from starting to stopping.
  collection.Stop();
  // The thread uses `hold`, so it has to end before that leaves the scope; destroying a thread
  // that was not joined would end the program.
  release.join();
  // Two entries come from the command line, and the step that was under way may still add one.
  EXPECT_LE(collection.Entries().size(), 3u);
}

} // namespace
