#include "app/ui/style/ToolBarImages.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <map>

// The pictures live in this static library: their resource is registered by hand, as nothing
// else refers to it.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace app {

namespace {

constexpr int kImageSize = 16;

/// The pictures of a strip whose buttons are `buttons` (0: a separator, no picture), by command.
std::map<std::uint16_t, QIcon> CutStrip(const QString& path, const std::vector<std::uint16_t>& buttons) {
  std::map<std::uint16_t, QIcon> byCommand;
  InitPictures();
  QSvgRenderer strip(path);
  if (!strip.isValid()) return byCommand;
  QImage all(strip.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  all.fill(Qt::transparent);
  QPainter painter(&all);
  strip.render(&painter);
  painter.end();
  int index = 0;
  for (const std::uint16_t command : buttons) {
    if (command == 0) continue;
    byCommand[command] = QIcon(QPixmap::fromImage(all.copy(index++ * kImageSize, 0, kImageSize, kImageSize)));
  }
  return byCommand;
}

QIcon Find(const std::map<std::uint16_t, QIcon>& images, std::uint16_t command) {
  const auto found = images.find(command);
  return found == images.end() ? QIcon() : found->second;
}

} // namespace

const std::vector<std::uint16_t>& ToolBar128Buttons() {
  static const std::vector<std::uint16_t> buttons = {
      57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     57643, 57644, 0,
      32809, 32810, 32811, 32812, 32813, 32814, 0,     57664,
  };
  return buttons;
}

QIcon ToolBar128Image(std::uint16_t command) {
  static const std::map<std::uint16_t, QIcon> images =
      CutStrip(QStringLiteral(":/app/ui/toolbars/128.svg"), ToolBar128Buttons());
  return Find(images, command);
}

QIcon ToolBar159Image(std::uint16_t command) {
  // The curve shapes, left to right.
  static const std::map<std::uint16_t, QIcon> images =
      CutStrip(QStringLiteral(":/app/ui/toolbars/159.svg"), {33100, 33101, 33102, 33103, 33104, 33105});
  return Find(images, command);
}

} // namespace app
