// The main program: arms the crash handler, owns the Qt application and runs the application
// object's start-up, message loop and shutdown. SIGTERM and SIGINT end the program as the
// Exit command does.
#include "app/CVelmoApp.h"
#include "app/crash/CCrashHandler.h"
#include "app/ui/QtAppShell.h"
#include "app/ui/QtMessageBoxService.h"
#include "content/navigation/view/ContentSchemes.h"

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

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

/// Routes SIGTERM and SIGINT to the event loop, which quits.
void WatchTerminationSignals(QApplication& application) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
  // The content pages' schemes must be known to the browser engine before the application.
  navigation::RegisterContentSchemes();
  QApplication application(argc, argv);
  WatchTerminationSignals(application);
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
  if (run) application.exec();
  velmo.ExitInstance();
  shell.DestroyFrame();
  if (previousBoxes) sys::SetMessageBoxService(previousBoxes);
  return code;
}
