#pragma once
// What the skinned windows report to the window manager object: window events, and the
// commands of popup menus. [UI thread]

#include <functional>

class QMenu;
class QPoint;

namespace windows {

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  /// Runs the object's own handling, then the host's sink; true when the host accepted.
  virtual bool FireWindowEvent(int code, long param) = 0;
};

/// Shows a popup menu at a screen point and returns the chosen command id (0 for none). The
/// default runs QMenu::exec; tests put a chooser of their own in its place.
using MenuPresenter = std::function<int(QMenu& menu, const QPoint& at)>;
MenuPresenter& PopupMenuPresenter();

} // namespace windows
