#pragma once
// The framework's window tests share one QApplication, offscreen unless the caller chose a
// platform.

#include <QApplication>

namespace pluginsdktest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "zolm_pluginsdk_tests";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: input devices that Qt made for the wheel events would go after it at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

} // namespace pluginsdktest
