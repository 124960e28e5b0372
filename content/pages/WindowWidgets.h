#pragma once
// The widgets behind the window manager's windows. The window manager keeps its table of
// window handles in its own module, so a handle it hands out cannot be looked up in another;
// every widget it hands out carries its handle as a property, and among the widgets of its
// main frame that property names one widget. [UI thread]

#include "content/windows/PanewardInterfaces.h"

class QWidget;

namespace pages {

/// The main frame's top-level widget: the top-level widget that carries the frame's handle and
/// holds the widget of its content window; null when there is none.
QWidget* MainFrameWidget(IWMWindow* mainWindow);

/// The widget inside `frame` that carries `handle`; null when there is none.
QWidget* WidgetInFrame(QWidget* frame, HWND handle);

/// The content window of a window of the main frame (its view area, a pane's content).
QWidget* ContentWidget(QWidget* frame, IWMWindow* window);

/// The content window of `window` in whichever top-level widget holds it; null when none does.
QWidget* WindowContent(IWMWindow* window);

} // namespace pages
