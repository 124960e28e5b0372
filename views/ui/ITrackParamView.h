#pragma once
// ITrackParamView: the track parameter view as the track view hosts it on its left. The rows it
// shows are the track view's TrackRows (views/model); the block pane lines its bands up with
// them. A parameter view is made by a ParamViewFactory; without one the track view shows
// PlaceholderParamView. [UI thread]

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace pluginui {
class CMasterTrackSection;
}

namespace song {
class CVelmoDoc;
}

namespace views {

class CBlkDoc;
class TrackRows;

class ITrackParamView {
 public:
  virtual ~ITrackParamView() = default;
  /// The view's window, a child of the parent it was made under.
  virtual QWidget* Widget() = 0;
  /// The row zoom changed: the rows' heights follow (TrackRows::SetRowZoom) and it repaints.
  virtual void SetRowZoom(std::uint8_t zoom) = 0;
  /// The height of the master-track section above the block pane, which the view leaves
  /// above its rows so they stay level with the pane's bands.
  virtual void SetHeaderHeight(int height) = 0;
  /// The rows scroll by `dy` pixels with the block pane.
  virtual void ScrollPanes(int dy) = 0;
  /// The rows were rebuilt from the song: repaint.
  virtual void RowsChanged() = 0;
  /// The frame's grid cursor commands (cursor left, cursor right, edit at the cursor).
  virtual void MoveGridCursor(std::uint16_t command) = 0;
};

/// What a parameter view is made with.
struct ParamViewContext {
  song::CVelmoDoc& song;
  TrackRows& rows;
  CBlkDoc* blockDoc;                 ///< may be null
  /// The section over the block pane, for the caption panel.
  pluginui::CMasterTrackSection* masterSection;
  /// To call after the view changed a row's height (the pane's bands follow).
  std::function<void()> rowsResized;
};

using ParamViewFactory =
    std::function<std::unique_ptr<ITrackParamView>(const ParamViewContext& context, QWidget* parent)>;

} // namespace views
