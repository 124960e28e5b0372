#pragma once
// Window placements as layouts store them (44-byte records with a normal rectangle and a show
// command) and the geometry of Qt windows.

#include "pluginsdk/pages/WindowPlacement.h"

#include <QPoint>
#include <QRect>

class QWidget;

namespace pluginpages {

/// Show commands of a placement.
inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

/// The placement of `window`: its normal geometry as the rectangle (right and bottom
/// exclusive) and its state as the show command.
WindowPlacement PlacementOf(const QWidget& window);

/// Gives `window` the placement's normal geometry (kept on its screen, see KeepOnScreen), then
/// minimises or maximises it as the show command says.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement);

/// `frame` (a window's rectangle with its decorations) moved into `area` (a screen's free
/// area): a rectangle larger than the area keeps its top left corner at the area's.
QRect MovedInto(const QRect& frame, const QRect& area);

/// Moves the top-level `window` so that all of it, its decorations too, is on its screen's
/// free area; nothing without a screen.
void KeepOnScreen(QWidget& window);

/// Where the `count`-th window opened (0 the first) stands on a screen with free area `area`:
/// one step of 24 pixels right and down from the last, starting again at the area's top left
/// every 10 windows.
QPoint CascadePosition(const QRect& area, int count);

} // namespace pluginpages
