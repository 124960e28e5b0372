/*
 * Creates the frame's splitter of one row and two columns with its zoom buttons, and carries the
 * first column's width between the profile and the splitter. CreateFrameSplitter reads the width
 * and SaveFrameSplitterWidth writes it back under the same key.
 */
#include "widgets/FrameSplitter.h"

#include "platform/registry/Profile.h"
#include "widgets/ZoomPictures.h"

#include <memory>

namespace widgets {
namespace {

constexpr char kSection[] = "Track View Setup";
constexpr char kParamViewWidth[] = "ParamView Width";

} // namespace

CZoomSplitWnd* CreateFrameSplitter(QWidget* frame, const registry::Profile& profile,
                                   CZoomSplitWnd::ZoomHandler zoom, TimerFactory timers,
                                   const IWidgetTexts* texts) {
  // Until release, the unique_ptr owns the splitter, so each early return destroys it along with
  // the buttons already added. Afterwards the frame owns it as its parent.
  auto splitter = std::make_unique<CZoomSplitWnd>(std::move(timers));
  // The texts must be set before the buttons are added, since AddZoomButton reads the tool tip at
  // that moment.
  splitter->SetTexts(texts);
  if (!splitter->CreateStatic(frame, 1, 2, CSplitWnd::kHorzScrollStyle | CSplitWnd::kVertScrollStyle,
                              kFrameSplitterId))
    return nullptr;
  const int width = int(profile.GetProfileInt(kSection, kParamViewWidth, kDefaultParamViewWidth));
  splitter->SetColumnWidths({width});
  struct Button {
    int row, column, orientation;
    UINT id;
    std::uint16_t picture, disabled;
  };
  // The order sets the places: zoom out lies next to the bar and zoom in at the end.
  const Button buttons[] = {
      {0, 1, CZoomSplitWnd::kHorizontalButton, kZoomOutHorizontal, kZoomOutPicture, kZoomOutDisabledPicture},
      {0, 1, CZoomSplitWnd::kHorizontalButton, kZoomInHorizontal, kZoomInPicture, kZoomInDisabledPicture},
      {0, 0, CZoomSplitWnd::kVerticalButton, kZoomOutVertical, kZoomOutPicture, kZoomOutDisabledPicture},
      {0, 0, CZoomSplitWnd::kVerticalButton, kZoomInVertical, kZoomInPicture, kZoomInDisabledPicture},
  };
  for (const Button& b : buttons)
    if (!splitter->AddZoomButton(b.row, b.column, b.orientation, b.id, b.picture, b.picture, b.disabled))
      return nullptr;
  splitter->SetZoomHandler(std::move(zoom));
  return splitter.release();
}

void SaveFrameSplitterWidth(const CZoomSplitWnd& splitter, registry::Profile& profile) {
  // A splitter never laid out wide enough keeps the width it was given; an unchanged width is
  // not written again (each write replaces the settings store).
  const int width = splitter.ColumnWidth(0);
  if (splitter.ColumnWidthsPending() ||
      int(profile.GetProfileInt(kSection, kParamViewWidth, kDefaultParamViewWidth)) == width)
    return;
  profile.WriteProfileInt(kSection, kParamViewWidth, width);
}

} // namespace widgets
