// Arbitrary bytes as a picture that a page hands the image button, which takes them only when
// they decode and draws them stretched over itself.
#include "controls/button/CNerbButton.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<button::CNerbButton> control = com::MakeObject<button::CNerbButton>();
  control->OnImageDownloaded(button::kStateUp, S_OK, std::vector<unsigned char>(data, data + size));
  QImage target(28, 23, QImage::Format_ARGB32);
  QPainter painter(&target);
  control->DrawState(painter, button::kStateUp, target.rect());
  return 0;
}
