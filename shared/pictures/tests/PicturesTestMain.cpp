// The picture tests need a GUI application for fonts; the drawing session is open throughout.
#include "shared/pictures/GdiPlusSession.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  pictures::StartGdiPlus();
  const int result = RUN_ALL_TESTS();
  pictures::StopGdiPlus();
  return result;
}
