#pragma once
// Window placements as layouts store them (44-byte records with a normal rectangle and a show
// command) and the geometry of Qt windows.

#include "pluginhost/PluginTableInfo.h"

class QWidget;

namespace pluginui {

/// Show commands of a placement.
inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

/// The placement of `window`: its normal geometry as the rectangle (right and bottom
/// exclusive) and its state as the show command.
pluginhost::WindowPlacement PlacementOf(const QWidget& window);

/// Gives `window` the placement's normal geometry, then minimises or maximises it as the show
/// command says.
void ApplyPlacement(QWidget& window, const pluginhost::WindowPlacement& placement);

} // namespace pluginui
