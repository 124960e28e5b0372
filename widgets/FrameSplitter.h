#pragma once
// The sequencer frame's splitter: one row of two panes (the parameter view and the block
// view) with both kinds of scroll bars and four zoom buttons, 102 and 103 (zoom out and in)
// at the end of the block view's horizontal bar and 105 and 104 at the bottom of the row's
// vertical bar. [UI thread]

#include "widgets/CZoomSplitWnd.h"

namespace registry {
class Profile;
}

namespace widgets {

inline constexpr UINT kFrameSplitterId = 0xE900;
inline constexpr UINT kZoomOutHorizontal = 102;
inline constexpr UINT kZoomInHorizontal = 103;
inline constexpr UINT kZoomInVertical = 104;
inline constexpr UINT kZoomOutVertical = 105;
/// The width of the parameter view when the profile has none.
inline constexpr int kDefaultParamViewWidth = 360;

/// Makes the splitter as a child of `frame`, the first column as wide as the profile's
/// "ParamView Width" of "Track View Setup"; null on failure. The zoom steps go to `zoom`; the
/// buttons' tool tips come from `texts` (null: none), which must outlive the splitter.
CZoomSplitWnd* CreateFrameSplitter(QWidget* frame, const registry::Profile& profile,
                                   CZoomSplitWnd::ZoomHandler zoom, TimerFactory timers = {},
                                   const IWidgetTexts* texts = nullptr);
/// Keeps the first column's width as the profile's "ParamView Width", for the next splitter.
void SaveFrameSplitterWidth(const CZoomSplitWnd& splitter, registry::Profile& profile);

} // namespace widgets
