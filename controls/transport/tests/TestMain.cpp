// The widget tests run in one offscreen application with the picture session open.
#include "shared/pictures/GdiPlusSession.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  pictures::StartGdiPlus();
  const int result = RUN_ALL_TESTS();
  pictures::StopGdiPlus();
  return result;
}
