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

/// The pictures of the strip, by command, drawn once.
const std::map<std::uint16_t, QIcon>& Images() {
  static const std::map<std::uint16_t, QIcon> images = [] {
    std::map<std::uint16_t, QIcon> byCommand;
    InitPictures();
    QSvgRenderer strip(QStringLiteral(":/app/ui/toolbars/128.svg"));
    if (!strip.isValid()) return byCommand;
    const QSize size = strip.defaultSize();
    QImage all(size, QImage::Format_ARGB32_Premultiplied);
    all.fill(Qt::transparent);
    QPainter painter(&all);
    strip.render(&painter);
    painter.end();
    int index = 0;
    for (const std::uint16_t command : ToolBar128Buttons()) {
      if (command == 0) continue;
      byCommand[command] = QIcon(QPixmap::fromImage(all.copy(index++ * kImageSize, 0, kImageSize, kImageSize)));
    }
    return byCommand;
  }();
  return images;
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
  const auto& images = Images();
  const auto found = images.find(command);
  return found == images.end() ? QIcon() : found->second;
}

} // namespace app
