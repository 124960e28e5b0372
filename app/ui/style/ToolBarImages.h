#pragma once
// The pictures of the frame's tool bars: 128's buttons by command id, each with a 16 x 16
// picture cut from the bar's strip, for the bar and for the menu items of the same commands;
// and the interval bar 159's curve shapes.

#include <QIcon>

#include <cstdint>
#include <vector>

namespace app {

/// The bar's buttons in order; 0 stands for a separator.
const std::vector<std::uint16_t>& ToolBar128Buttons();

/// The picture of `command`'s button; a null icon when the bar has no button for it. [UI thread]
QIcon ToolBar128Image(std::uint16_t command);

/// The picture of a curve shape's button; a null icon for other commands. [UI thread]
QIcon ToolBar159Image(std::uint16_t command);

} // namespace app
