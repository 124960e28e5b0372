// The main program: arms the crash handler, owns the Qt application and runs the application
// object's start-up, message loop and shutdown. SIGTERM and SIGINT end the program as the
// Exit command does.
#include "app/CVelmoApp.h"
#include "app/ui/QtAppShell.h"
#include "app/ui/QtMessageBoxService.h"
#include "content/pathwardenview/ContentSchemes.h"
#include "platform/crash/CCrashHandler.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <filesystem>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Armed before anything else runs, disarmed at static clean-up.
crash::CCrashHandler g_crashHandler;

int g_signalPipe[2] = {-1, -1};
// Set once a signal is taken: one that arrives during start-up is served by a wait of the
// start-up's own, before the message loop runs that it would end.
bool g_terminationAsked = false;

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

/// Catches SIGTERM and SIGINT from the very start; each is kept in a socket pair until the
/// application serves it. False when there is no socket pair (the signals then keep their
/// default action).
bool CatchTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return false;
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  return true;
}

/// Routes the caught signals to the event loop, which quits.
void ServeTerminationSignals(QApplication& application) {
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
    g_terminationAsked = true;
    QCoreApplication::quit();
  });
}

} // namespace

int main(int argc, char** argv) {
  const bool catching = CatchTerminationSignals();
  // The content pages' schemes must be known to the browser engine before the application.
  pathwardenview::RegisterContentSchemes();
  QApplication application(argc, argv);
  if (catching) ServeTerminationSignals(application);
  // Nobody can answer a box on the offscreen platform: there the boxes go to standard error
  // with their default answers.
  app::QtMessageBoxService boxes;
  const bool offscreen = QGuiApplication::platformName() == "offscreen";
  sys::MessageBoxService* previousBoxes = offscreen ? nullptr : sys::SetMessageBoxService(&boxes);

  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::error_code error;
  app::QtAppShell shell;
  app::CVelmoApp velmo(shell, std::move(arguments), std::filesystem::current_path(error).string());
  shell.SetApp(&velmo);
  const bool run = velmo.InitInstance();
  int code = run ? 0 : (velmo.HandedOver() ? 0 : 1);
  if (run && !g_terminationAsked) application.exec();
  velmo.ExitInstance();
  shell.DestroyFrame();
  if (previousBoxes) sys::SetMessageBoxService(previousBoxes);
  return code;
}
