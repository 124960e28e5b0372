// Picture bytes from pages reach the decoder: load them from a stream and draw the result with
// a colour key and a constant alpha.
#include "shared/pictures/CPngImage.h"
#include "shared/pictures/CResourceStream.h"
#include "shared/pictures/GdiPlusSession.h"

#include "platform/com/ComPtr.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  pictures::StartGdiPlus();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<IStream> stream(new pictures::CResourceStream(data, size));
  pictures::CPngImage picture;
  if (!picture.LoadFromStream(stream.Get())) return 0;
  // Large pictures decode but are not drawn: the draw copies its source area.
  if (static_cast<std::int64_t>(picture.GetWidth()) * picture.GetHeight() > (1 << 20)) return 0;
  QImage target(16, 16, QImage::Format_ARGB32);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  const pictures::COLORALPHA keys[] = {{RGB(255, 0, 0), 0.0f}, {RGB(0, 0, 0), 0.5f}};
  picture.Draw(&dc, 0, 0, 16, 16, 0, 0, picture.GetWidth(), picture.GetHeight(), 0.75f, keys, 2);
  return 0;
}
