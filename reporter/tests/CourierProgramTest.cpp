// zolm_courier as the crash handler starts it: offscreen, in a scratch home, with a script
// that plays the user on each page (it writes what the report page lists into the problem
// field, so the saved customer file tells it), a save folder chosen by the test and a
// recording xdg-email first on PATH.
#include "app/tests/ProgramRun.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using registry::testing::ReadFileBytes;
using namespace std::chrono_literals;

const std::string kBin = ZOLM_BIN_DIR;

// Plays the user: "Next" on the crash page; on the report page, once its blocks are filled,
// the form is filled (the problem field gets the block captions and the first block's line
// lengths) and the plan's steps run: 'mail', 'save', 'uncheck', 'wait' (then "stayed" is
// added to the problem field when the page is still the report page), 'measure' (adds whether
// the page fits its window's width, with its form and with a details block open), 'close'.
constexpr char kPageScript[] = R"(
(function () {
  var page = location.pathname.split('/').pop();
  if (page === 'error_detected.html') setTimeout(function () { window.external.trigger(2); }, 200);
  if (page === 'thankyou.html') setTimeout(function () { window.external.trigger(-1); }, 200);
  if (page !== 'report_issue.html') return;
  var started = Date.now();
  function filled() { return document.getElementById('dumps_here').children.length > 0 || Date.now() - started > 3000; }
  function run(steps) {
    if (!steps.length) return;
    var step = steps[0], rest = steps.slice(1);
    var issue = document.getElementById('issue_input');
    if (step === 'mail') window.external.trigger(0);
    if (step === 'save') window.external.trigger(1);
    if (step === 'close') window.external.trigger(-1);
    if (step === 'uncheck') document.getElementById('add_dumps').checked = false;
    if (step === 'measure') {
      // Whether the page fits its window as shown, the form first, then a details block open.
      var page = document.documentElement;
      var fits = function () { return page.scrollWidth <= page.clientWidth && window.scrollX === 0; };
      var form = fits();
      swap_display_states('data_area', 'form_area');
      expose_dump(0);
      issue.value += '\nfits ' + form + ' ' + fits() + ' (' + page.scrollWidth + ' of ' + page.clientWidth + ')';
      expose_dump(0);
      swap_display_states('data_area', 'form_area');
    }
    if (step === 'wait') {
      setTimeout(function () {
        if (document.title === 'Zolm Issue Reporter') issue.value += '\nstayed';
        run(rest);
      }, 1500);
      return;
    }
    run(rest);
  }
  (function begin() {
    if (!filled()) { setTimeout(begin, 100); return; }
    setTimeout(function () {
      var captions = Array.prototype.map.call(document.querySelectorAll('#dumps_here a'), function (a) { return a.textContent; });
      var first = document.getElementById('dump0');
      var lengths = first ? first.textContent.split('\n').map(function (l) { return l.length; }) : [];
      document.getElementById('name_input').value = 'Ann Example';
      document.getElementById('email_input').value = 'ann@example.org';
      document.getElementById('issue_input').value = captions.join('|') + '\n' + lengths.join(',');
      run(PLAN);
    }, 500);
  })();
})();
)";

/// A run of the reporter in its own home; xdg-email records each argument in "mail/argN",
/// runs `beforeExit` (shell lines) and exits with `mailExit`.
class CourierRun {
 public:
  CourierRun(const std::string& plan, int mailExit, const std::string& beforeExit = "")
      : m_run(Home(), {{"PATH", Fake() + ":" + std::getenv("PATH")},
                       {"ZOLM_COURIER_TEST_SCRIPT", m_base.Path() + "/script.js"},
                       {"ZOLM_COURIER_TEST_FOLDER", SaveFolder()},
                       {"XDG_DATA_HOME", Home() + "/data"},
                       {"MAIL_RECORD", m_base.Path() + "/mail"},
                       {"XDG_EMAIL_EXIT", std::to_string(mailExit)}}) {
    for (const std::string& folder : {Home(), Fake(), SaveFolder(), m_base.Path() + "/mail"}) fs::create_directories(folder);
    fs::permissions(Home(), fs::perms::owner_all);
    std::string script = kPageScript;
    script.replace(script.find("PLAN"), 4, plan);
    std::ofstream(m_base.Path() + "/script.js") << script;
    const std::string mail = Fake() + "/xdg-email";
    std::ofstream(mail) << "#!/bin/sh\nn=0\nfor a in \"$@\"; do printf '%s' \"$a\" > \"$MAIL_RECORD/arg$n\"; n=$((n+1)); done\n"
                        << beforeExit << "exit $XDG_EMAIL_EXIT\n";
    fs::permissions(mail, fs::perms::owner_all);
  }

  std::string Home() const { return m_base.Path() + "/home"; }
  std::string Fake() const { return m_base.Path() + "/fake"; }
  std::string SaveFolder() const { return m_base.Path() + "/save"; }
  std::string MailRecord() const { return m_base.Path() + "/mail"; }
  std::string ReportFolder() const { return Home() + "/zolm-" + std::to_string(::getuid()); }
  std::string ErrorText() const { return ReadFileBytes(m_base.Path() + "/stderr.txt"); }
  app::test::ProgramRun& Program() { return m_run; }

  /// Writes a crash dump of `bytes` bytes and a process list; their paths.
  std::vector<std::string> WriteCrashReport(std::size_t bytes) {
    fs::create_directories(ReportFolder());
    const std::string dump = ReportFolder() + "/Zolm_crash_dump.dmp", list = ReportFolder() + "/Zolm_process_list.txt";
    std::ofstream(dump) << std::string(bytes, 'D');
    std::ofstream(list) << "/opt/zolm/Zolm <<\n\n.eod\n";
    return {dump, list};
  }

  bool RegisterProbe() { return RunToEnd(kBin + "/zolm-regsvr", {kBin + "/zolmprobe.so"}, 60s) == 0; }

  /// Runs a program to its end (standard error into stderr.txt); its exit code, -1 when it
  /// had to be killed.
  int RunToEnd(const std::string& program, std::vector<std::string> arguments, std::chrono::seconds timeout) {
    arguments.insert(arguments.begin(), {"-c", "exec \"$@\" 2>\"$0\"", m_base.Path() + "/stderr.txt", program});
    const pid_t pid = m_run.Launch("/bin/sh", arguments);
    const int status = m_run.Stop(pid, 0, timeout);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int RunCourier(const std::vector<std::string>& arguments) { return RunToEnd(kBin + "/zolm_courier", arguments, 120s); }

  /// The arguments xdg-email got, in order.
  std::vector<std::string> MailArguments() const {
    std::vector<std::string> arguments;
    for (int n = 0; fs::exists(m_base.Path() + "/mail/arg" + std::to_string(n)); ++n)
      arguments.push_back(ReadFileBytes(m_base.Path() + "/mail/arg" + std::to_string(n)));
    return arguments;
  }
  std::string Saved(const std::string& name) const { return ReadFileBytes(SaveFolder() + "/" + name); }

 private:
  sys::test::TestFolder m_base;
  app::test::ProgramRun m_run;
};

const std::string kRule = "//\t" + std::string(65, '-') + "\n//\t";

TEST(CourierProgram, CrashReportIsCollectedSavedAndMailed) {
  CourierRun run("['save', 'mail']", 0);
  ASSERT_TRUE(run.RegisterProbe());
  const std::vector<std::string> files = run.WriteCrashReport(100);
  ASSERT_EQ(run.RunCourier(files), 0) << run.ErrorText();

  const std::string customer = run.Saved("Zolm_customer_information.txt");
  EXPECT_EQ(customer, "Customer:\nAnn Example\n\nE-mail:\nann@example.org\n\nIssue:\nCrash Dump|process list|System "
                      "Information|Program Registry|Program File List|Data File List\n64,36,0\n\n\n.eod\n");
  EXPECT_EQ(run.Saved("Zolm_crash_dump.dmp"), std::string(100, 'D'));
  for (const char* name : {"Zolm_process_list.txt", "Zolm_system_information.txt", "Zolm_registry.txt",
                           "Zolm_program_files.txt", "Zolm_data_files.txt"}) {
    EXPECT_TRUE(run.Saved(name).ends_with("\n.eod\n")) << name << ": " << run.Saved(name);
  }
  EXPECT_NE(run.Saved("Zolm_program_files.txt").find("./zolm_courier - "), std::string::npos);
  EXPECT_NE(run.Saved("Zolm_system_information.txt").find("Physical Memory: "), std::string::npos);

  const std::vector<std::string> mail = run.MailArguments();
  ASSERT_EQ(mail.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(mail.begin(), mail.begin() + 4),
            (std::vector<std::string>{"--utf8", "--subject", "[Zolm-crash]", "--body"}));
  EXPECT_EQ(mail[5], "--attach");
  EXPECT_EQ(mail[6], files[0]);
  EXPECT_EQ(mail[7], "support@corvane.example");
  const std::string& body = mail[4];
  std::size_t at = 0;
  for (const char* caption : {"Customer Information", "process list", "System Information", "Program Registry",
                              "Program File List", "Data File List"}) {
    const std::size_t next = body.find(kRule + caption + "\n", at);
    ASSERT_NE(next, std::string::npos) << caption << " in order";
    at = next + 1;
  }
  EXPECT_TRUE(body.starts_with(kRule + "Customer Information\n" + customer + "\n"));
  EXPECT_EQ(body.find(kRule + "Customer Information\n", 1), std::string::npos)
      << "saving before mailing lists the customer file once";
}

TEST(CourierProgram, AMailErrorIsShownAndThePageStays) {
  CourierRun run("['mail', 'wait', 'save', 'close']", 3);
  const std::vector<std::string> files = run.WriteCrashReport(10);
  ASSERT_EQ(run.RunCourier(files), 0) << run.ErrorText();
  EXPECT_NE(run.ErrorText().find("E-mail error 3"), std::string::npos) << run.ErrorText();
  EXPECT_NE(run.Saved("Zolm_customer_information.txt").find("\nstayed\n"), std::string::npos)
      << run.Saved("Zolm_customer_information.txt");
}

TEST(CourierProgram, TheWindowStaysUsableWhileTheMailIsHandedOver) {
  // This composer hands over only once the report was saved (it gives up after 20 s): a
  // window that waited for the composer could not save before it ended.
  CourierRun run("['mail', 'save', 'wait', 'close']", 0,
                 "i=0; while [ $i -lt 200 ] && [ ! -e \"$ZOLM_COURIER_TEST_FOLDER/Zolm_crash_dump.dmp\" ]; do"
                 " sleep 0.1; i=$((i+1)); done\n"
                 "[ -e \"$ZOLM_COURIER_TEST_FOLDER/Zolm_crash_dump.dmp\" ] && printf saved > \"$MAIL_RECORD/saw\"\n");
  const std::vector<std::string> files = run.WriteCrashReport(10);
  ASSERT_EQ(run.RunCourier(files), 0) << run.ErrorText();
  EXPECT_EQ(run.MailArguments().size(), 8u);
  EXPECT_EQ(ReadFileBytes(run.MailRecord() + "/saw"), "saved") << "the save ran while the composer did";
  EXPECT_EQ(run.ErrorText().find("E-mail error"), std::string::npos) << run.ErrorText();
}

TEST(CourierProgram, AUserReportWithoutDumpsLeavesOnlyTheCustomerFile) {
  // xdg-email's 1 reads as a cancelled mail: the page stays and nothing is shown.
  CourierRun run("['uncheck', 'mail', 'save', 'close']", 1);
  ASSERT_EQ(run.RunCourier({}), 0) << run.ErrorText();
  const std::vector<std::string> mail = run.MailArguments();
  ASSERT_EQ(mail.size(), 6u);
  EXPECT_EQ(mail[2], "[Zolm-issue]");
  EXPECT_TRUE(mail[4].starts_with(kRule + "Customer Information\nCustomer:\nAnn Example\n")) << mail[4];
  EXPECT_EQ(mail[4].find(kRule + "System Information"), std::string::npos) << "add_dumps unchecked";
  std::vector<std::string> saved;
  for (const auto& file : fs::directory_iterator(run.SaveFolder())) saved.push_back(file.path().filename());
  EXPECT_EQ(saved, (std::vector<std::string>{"Zolm_customer_information.txt"}));
  EXPECT_EQ(run.ErrorText().find("E-mail error"), std::string::npos);
}

TEST(CourierProgram, TheReportPageFitsItsWindowWithItsFormAndWithADetailsBlockOpen) {
  CourierRun run("['measure', 'save', 'close']", 0);
  ASSERT_TRUE(run.RegisterProbe());
  ASSERT_EQ(run.RunCourier(run.WriteCrashReport(10)), 0) << run.ErrorText();
  const std::string customer = run.Saved("Zolm_customer_information.txt");
  EXPECT_NE(customer.find("\nfits true true ("), std::string::npos) << "no part cut off, no scroll bar: " << customer;
}

TEST(CourierProgram, RegistrationSwitchesWriteAndRemoveTheEntriesWithoutAWindow) {
  CourierRun run("[]", 0);
  ASSERT_EQ(run.RunCourier({"-RegServer"}), 0) << run.ErrorText();
  const std::string registered = ReadFileBytes(run.Home() + "/user.reg");
  EXPECT_NE(registered.find("{E0DD57A4-6569-4395-8EC8-115F7DD2D0A8}\\LocalServer32]"), std::string::npos) << registered;
  EXPECT_NE(registered.find(kBin + "/zolm_courier"), std::string::npos);
  ASSERT_EQ(run.RunCourier({"/unregserver"}), 0) << run.ErrorText();
  EXPECT_EQ(ReadFileBytes(run.Home() + "/user.reg").find("LocalServer32"), std::string::npos);
}

TEST(CourierProgram, TheCrashingProgramStartsTheReporterWhosePageListsItsFiles) {
  CourierRun run("['save', 'close']", 0);
  ASSERT_TRUE(run.RegisterProbe());
  const std::string pidFile = run.Home() + "/courier.pid";
  const std::string wrapper = run.Fake() + "/zolm_courier";
  std::ofstream(wrapper) << "#!/bin/sh\necho $$ > '" << pidFile << "'\nexec '" << kBin << "/zolm_courier' \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  fs::create_directories(run.ReportFolder());
  run.RunToEnd(kBin + "/app_crash_helper", {"segv", run.ReportFolder(), wrapper}, 60s);

  const auto end = std::chrono::steady_clock::now() + 120s;
  while (!fs::exists(run.SaveFolder() + "/Zolm_customer_information.txt") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  // The reporter is the crashed program's child, not ours: it ends here whatever happened.
  const std::string pid = ReadFileBytes(pidFile);
  for (int i = 0; i < 100 && !pid.empty() && ::kill(std::stoi(pid), 0) == 0; ++i) std::this_thread::sleep_for(100ms);
  if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);

  EXPECT_NE(run.Saved("Zolm_customer_information.txt").find("Issue:\nCrash Dump|process list|System Information|"), std::string::npos)
      << run.Saved("Zolm_customer_information.txt");
  EXPECT_NE(run.Saved("Zolm_crash_dump.dmp").find("signal 11"), std::string::npos);
  EXPECT_TRUE(run.Saved("Zolm_process_list.txt").ends_with("\n.eod\n"));
}

} // namespace
