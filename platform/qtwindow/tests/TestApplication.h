#pragma once
// The one application object of the window tests, made on first use on the offscreen platform.

#include <QApplication>

namespace qtwindow::testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "qtwindow_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: the input devices Qt makes for the tests' mouse events would go after it
  // at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

} // namespace qtwindow::testing
