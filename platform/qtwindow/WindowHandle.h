#pragma once
// Window handles for Qt widgets: a widget registered here gets an HWND (a message-target id of
// platform/sys) whose posted messages arrive at the widget as MessageEvents on its own thread
// and whose sent messages are answered by the widget's event handler, the sender waiting. The
// handle leads back to its widget, so a host can parent its own widgets on a handle it was
// given. A handle dies with its widget. [UI thread unless said otherwise]

#include "platform/sys/MessageTarget.h"

#include <QEvent>

class QWidget;

namespace qtwindow {

/// A window message as a Qt event. The widget that handles it sets the result.
class MessageEvent final : public QEvent {
 public:
  MessageEvent(UINT message, WPARAM wParam, LPARAM lParam);

  /// The event type of every MessageEvent.
  static QEvent::Type EventType();

  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  sys::LRESULT result = 0;
};

/// The handle of `widget`, registering it on first use; null for a null widget. The handle is
/// unregistered when the widget is destroyed.
sys::HWND HandleOf(QWidget* widget);

/// The widget of a handle made by HandleOf; null for an unknown or dead handle.
QWidget* WidgetOf(sys::HWND handle);

/// Sends the message to the widget at once (on the calling thread, which must be the
/// widget's) and returns what its handler set.
sys::LRESULT SendToWidget(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace qtwindow
