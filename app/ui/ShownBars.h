#pragma once
// ShownBars: the frame's bars that the user has shown. Showing and hiding a bar by its command
// goes through here, so that hiding the floating bars for a while (another window took over)
// and showing them again brings back only the ones the user wants. [UI thread]

#include <QPointer>

#include <vector>

class QMainWindow;
class QToolBar;

namespace app {

class ShownBars {
 public:
  /// Shows or hides `bar` for the user: it joins or leaves the set.
  void ShowBar(QToolBar& bar, bool show);
  /// Shows a hidden bar, hides a shown one.
  void ToggleBar(QToolBar& bar);
  /// Every bar of the set that floats is shown without taking the activation, or hidden.
  void ShowFloatingBars(bool show);
  /// Enters every bar of `frame` that is visible now (after its layout was restored).
  void EnterVisibleBars(const QMainWindow& frame);
  bool Contains(const QToolBar& bar) const;

 private:
  std::vector<QPointer<QToolBar>> m_bars;
};

} // namespace app
