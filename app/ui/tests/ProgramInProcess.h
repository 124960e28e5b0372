#pragma once
// The program in a test's process, as its main runs it: every module of the build registered
// as scripts/run registers them, its data folder in the test's home, the offline device
// writing what it plays, the message boxes recorded. The journeys drive its real windows; the
// program ends as the user ends it (its message loop run by the test) or when the run goes.

#include "app/CVelmoApp.h"
#include "app/tests/ProgramRun.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/QtAppShell.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/PluginWindows.h"
#include "song/CVelmoDoc.h"

#include "app/ui/tests/MenuItems.h"
#include "app/ui/tests/PostedMessages.h"
#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app::testing {

/// Which windows the program shows.
struct ProgramWindows {
  bool sequencer = false;  ///< the sequencer window, shown with the command the README gives
  bool content = true;     ///< the content window (the page manager stays registered)
};

class ProgramInProcess {
 public:
  /// Installs and starts the program in `home` (which outlives it), with `arguments` as its
  /// command line and the home as its folder; the offline device writes what it plays to
  /// `playedWave` (empty: played.wav in the home).
  ProgramInProcess(registry::testing::TestHome& home, ProgramWindows windows, std::vector<std::string> arguments = {},
                   const std::string& playedWave = {})
      : m_home(home),
        m_capture("ZOLM_OFFLINE_WAVE", playedWave.empty() ? home.PathOf("played.wav") : playedWave),
        m_install(home.Folder()) {
    App();
    installed = m_install.InstallAll() && (!windows.sequencer || m_install.ShowSequencer()) &&
                (windows.content ||
                 comtest::RunRegSvr("-u '" + comtest::BinDir() + "/Leafwarden.so'").exitCode == 0);
    if (!installed) return;
    m_shell = std::make_unique<QtAppShell>();
    m_velmo = std::make_unique<CVelmoApp>(*m_shell, std::move(arguments), home.Folder());
    m_shell->SetApp(m_velmo.get());
    // The loop runs while the splash shows: the content window's browser engine starts in
    // steps that run in it.
    started = m_velmo->InitInstance() && pathwardenview::testing::WaitUntil([this] { return !m_shell->SplashVisible(); }, 10000);
  }
  ~ProgramInProcess() { End(); }
  ProgramInProcess(const ProgramInProcess&) = delete;
  ProgramInProcess& operator=(const ProgramInProcess&) = delete;

  /// Takes the program down as its main does once its message loop has ended.
  void End() {
    if (!started) return;
    started = false;
    // What the windows posted as the loop ended is delivered.
    test::DeliverPostedMessages();
    m_velmo->ExitInstance();
    m_shell->DestroyFrame();
  }

  /// A shutdown that takes longer has waited out one of its threads' timeouts (a loaded
  /// machine under the sanitizers ends in well under it).
  static constexpr std::chrono::seconds kNoTimeoutWaited{10};

  /// How long the program took to end after `request` (run inside its message loop) asked it
  /// to: until the loop ended, and the whole of it with the shutdown that follows. Negative
  /// when the loop was still running after `limit` (it is then ended by the test).
  struct Ending {
    std::chrono::milliseconds loop{-1};
    std::chrono::milliseconds total{-1};
  };
  Ending RunUntilEnded(const std::function<void()>& request, std::chrono::seconds limit) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point asked;
    bool gaveUp = false;
    QTimer::singleShot(0, [&] {
      asked = Clock::now();
      request();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
      gaveUp = true;
      QCoreApplication::quit();
    });
    giveUp.start(static_cast<int>(std::chrono::milliseconds(limit).count()));
    QCoreApplication::exec();
    giveUp.stop();
    if (gaveUp) return {};
    const auto since = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked); };
    Ending ending;
    ending.loop = since();
    End();
    ending.total = since();
    // A quit asked from inside a nested loop (a menu's, a dialog's) leaves every later loop
    // ending at once; one pass of the application's own loop clears that for what follows.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return ending;
  }

  /// Starts a second copy of the program (the built binary, in this run's folders) with
  /// `arguments`, as the file manager starts one for a file the user opens, without waiting:
  /// this process's loop goes on turning meanwhile. Killed when this run goes unless it ended
  /// before.
  pid_t StartSecondCopy(const std::vector<std::string>& arguments) { return m_install.LaunchCopy(arguments); }
  /// The second copy's exit status once it has ended; nothing while it runs.
  std::optional<int> SecondCopyEnded(pid_t pid) { return m_install.Ended(pid); }

  CMainFrame& Frame() { return *m_shell->Frame(); }
  song::CVelmoDoc& Song() { return *m_velmo->CurrentDocument(); }
  bool Playing() { return (Song().TransportBits() & song::kPlaying) != 0; }

  /// The sequencer menu bar's item that runs `command`, brought up to date as its pop-up
  /// opens; null when the menus have none.
  QAction* MenuItem(std::uint16_t command) { return MenuBarItem(Frame().menuBar(), command); }
  /// Chooses the sequencer menu item of `command`; false when there is none or it is greyed.
  bool Choose(std::uint16_t command) { return ChooseMenuItem(Frame().menuBar(), command); }

  /// The shown plug-in window of the song's plug-in `clsid`; null while there is none.
  pluginui::CPluginFrame* ShownPluginWindow(const std::string& clsid) {
    auto* windows = dynamic_cast<pluginui::PluginWindows*>(m_shell->PluginWindows());
    pluginhost::CPluginManager* manager = Song().PluginManager();
    if (!windows || !manager) return nullptr;
    for (POSITION p = manager->Plugins().GetHeadPosition(); p;)
      if (pluginhost::CPluginTable* entry = manager->Plugins().GetNext(p); entry->GetClsidString() == clsid)
        if (pluginui::CPluginFrame* frame = windows->FrameOf(*entry); frame && frame->isVisible()) return frame;
    return nullptr;
  }

  /// How many instances of the plug-in `clsid` the song holds.
  int Instances(const std::string& clsid) {
    int count = 0;
    pluginhost::CPluginManager* manager = Song().PluginManager();
    for (POSITION p = manager ? manager->Plugins().GetHeadPosition() : nullptr; p;)
      count += manager->Plugins().GetNext(p)->GetClsidString() == clsid;
    return count;
  }

  /// Makes the sequencer window active as a click on it does; false when it did not become
  /// active.
  bool Activate() {
    Frame().activateWindow();
    return QTest::qWaitForWindowActive(&Frame());
  }

  sys::FakeMessageBoxService boxes;

 private:
  registry::testing::TestHome& m_home;
  sys::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Folder()};
  sys::test::ScopedEnv m_temp{"TMPDIR", m_home.Folder()};
  // The data folder (packages, the library's indexes) is the run's own, as in a program run.
  sys::test::ScopedEnv m_data{"XDG_DATA_HOME", m_home.PathOf("data")};
  sys::test::ScopedEnv m_capture;
  sys::ScopedMessageBoxService m_useBoxes{boxes};
  test::ProgramRun m_install;
  std::unique_ptr<QtAppShell> m_shell;
  std::unique_ptr<CVelmoApp> m_velmo;

 public:
  bool installed = false;
  bool started = false;
};

} // namespace app::testing
