#pragma once
// The widget tests share one QApplication, offscreen unless the caller chose a platform.

#include "shared/pictures/CPngImage.h"

#include <QApplication>
#include <QImage>

namespace transporttest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "zolm_transport_controls_tests";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: input devices that Qt made would go after it at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

/// A picture of `width` x `height` made of horizontal bands of the colours given, top to bottom.
QImage Bands(int width, int height, std::initializer_list<QColor> colours);

/// `image` as a CPngImage.
bool Hold(pictures::CPngImage& picture, const QImage& image);

} // namespace transporttest
