#pragma once
// The navigation manager's events to its sinks and the rules by which they are fired: while
// the view is not ready (its ready count is 0 or less) events are dropped, except that a
// content change is remembered and fired once the view is ready again. Also tracks the page's
// secure state. [UI thread]

#include "content/pathwarden/IPathwardenEventSink.h"
#include "platform/com/ConnectionPoint.h"

#include <string>

namespace pathwarden {

class NavigationEvents {
 public:
  explicit NavigationEvents(com::ConnectionPoint<IPathwardenEventSink>& sinks) : m_sinks(sinks) {}

  /// Fires `code` on every sink when the view is ready; S_OK, E_FAIL when a sink failed.
  /// While it is not: remembers code 1, drops the others, S_OK.
  HRESULT FireNavEvent(int code);
  /// Fires `code` on every sink whatever the view's state; results are ignored.
  void FireNavEventToAll(int code);
  /// Offers `url` to every sink in order (each sees the flag an earlier one set). S_OK;
  /// E_FAIL when a sink failed.
  HRESULT FireBeforeNavigate(const std::string& url, BOOL* cancel);
  /// Passes the view's progress to every sink.
  void FireProgressChange(LONG progress, LONG progressMax);
  /// Stores a new secure state and fires 3 (secure) or 4 when it differs from the stored one.
  void SetSecureState(int state);

  /// Counts a ready (1) or not-ready (any other value) report. True when the view became
  /// ready by this report; a held content change is fired then.
  bool CountViewState(int state);
  bool IsViewReady() const { return m_viewReadyCount > 0; }

 private:
  com::ConnectionPoint<IPathwardenEventSink>& m_sinks;
  int m_viewReadyCount = 1;
  bool m_contentChangedPending = false;
  int m_secureState = 0;
};

} // namespace pathwarden
