#pragma once
// The look every part of the navigation control shares: its background colour and its fonts,
// Arial where installed and fontconfig's sans-serif substitute otherwise. [UI thread]

#include <QColor>
#include <QFont>

namespace navcontrol {

/// The background of the control, its pages and its owner-drawn widgets.
inline const QColor kPaneBackground(221, 228, 240);

/// Arial in `pointSize` points (the control's font: 8.5; the page labels: 8).
QFont PanePointFont(double pointSize);
/// Arial in `pixelSize` pixels (tabs, status line and group header: 10).
QFont PanePixelFont(int pixelSize);

} // namespace navcontrol
