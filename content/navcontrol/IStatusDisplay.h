#pragma once
// The status line as the navigator and the Search page drive it: shown while a tree is built
// or a search runs, with a text and a progress position. [UI thread]

#include <QString>

namespace navcontrol {

class IStatusDisplay {
 public:
  virtual ~IStatusDisplay() = default;
  /// Moves the progress bar to `position` and repaints it at once; nothing while hidden.
  virtual void SetProgress(int position) = 0;
  /// Shows the status line and lays the control out again.
  virtual void ShowStatus() = 0;
  /// Hides the status line and lays the control out again.
  virtual void HideStatus() = 0;
  /// Sets the text painted with the next progress update or paint; nothing while hidden.
  virtual void SetStatusText(const QString& text) = 0;
};

} // namespace navcontrol
