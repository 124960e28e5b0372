// The view tests run in one QApplication on the offscreen platform, with the content schemes
// made known to the browser engine before it and the engine's flags for machines without a GPU
// or sandbox.
#include "content/pathwardenview/ContentSchemes.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The browser engine keeps its process-wide objects to the end and frees some of them through
// a base of another size; neither is ours to report.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  setenv("QT_LOGGING_RULES", "qt.webenginecontext=false", 0);
  // Web requests carry the Accept-Language of the user's locale: one the tests know.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
  pathwardenview::RegisterContentSchemes();
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
