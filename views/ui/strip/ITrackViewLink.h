#pragma once
// What the track parameter view and its "Trk" strip ask of the track view beside them: the
// block pane takes its rows from the parameter view, so every change of the rows' layout is
// passed on, and the track view's vertical scrolling moves the panes of both views. [UI thread]

#include "song/PosList.h"

#include <Qt>

namespace views {

class ITrackViewLink {
 public:
  virtual ~ITrackViewLink() = default;
  /// Repaints the block pane (a folder opened or closed).
  virtual void InvalidatePane() = 0;
  /// Empties the block pane's row-geometry cache and repaints it (a row height changed).
  virtual void ResetPaneCache() = 0;
  /// Selects the blocks of `track` (a double click on its row), with the keys held.
  virtual void SelectTrackBlocks(song::Position track, Qt::KeyboardModifiers keys) = 0;
  /// One vertical scroll step of the song window (platform scroll codes; `position` is the
  /// thumb's for the thumb codes); the track view scrolls the block pane and hands the
  /// parameter view the same step (ScrollPanes).
  virtual void ScrollVertical(int code, int position) = 0;
  /// Gives the block pane the vertical scroll origin `y` (pixels) and repaints it.
  virtual void SetPaneOriginY(int y) = 0;
};

} // namespace views
