#pragma once
// The navigator pane's saved placement: the document and page manager makes the pane of the
// left side bar from it, and its host keeps it as the user moves or sizes the pane.

namespace pages {

/// The name of the navigator pane's placement record (the navigation control's ProgID).
inline constexpr char kNavigatorPlacementName[] = "Pathpane.Pathpane.1";

} // namespace pages
