#pragma once
// What the program's scroll bars report to: the window beside them (a view, or the splitter
// that passes it on to its panes), as the platform's bars send their scroll messages.

#include <Qt>

namespace widgets {

class CScrlBar;

/// The scroll codes, numbered as the platform's.
enum ScrollCode : int {
  kLineUp = 0,  ///< line left on a horizontal bar
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbTrack = 5,  ///< the thumb moved; the target reads the bar's position
};

class ScrollTarget {
 public:
  virtual ~ScrollTarget() = default;
  /// One scroll step from `bar` (horizontal or vertical). [UI thread]
  virtual void OnScrollBar(Qt::Orientation orientation, ScrollCode code, CScrlBar& bar) = 0;
};

} // namespace widgets
