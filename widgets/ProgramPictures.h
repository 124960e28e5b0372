#pragma once
// The program's own pictures, painted in code and found by the resource ids the frame uses:
// the tool-bar strips 157 (note lengths: whole to sixty-fourth note and a free length) and
// 158 (plain, dotted, and tuplets of 3 to 15), 16 x 16 pixels per image. [UI thread]

#include <QPixmap>
#include <QSize>

#include <cstdint>

namespace widgets {

/// The picture `id` (a tool bar's whole strip); null when the program has none of that id.
QPixmap BitmapResource(std::uint16_t id);

/// What a tool-bar picture holds: its image size and number of images (0: no such tool bar).
struct ToolBarLayoutInfo {
  QSize imageSize;
  int count = 0;
};
ToolBarLayoutInfo ToolBarResource(std::uint16_t id);

} // namespace widgets
