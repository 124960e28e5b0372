#pragma once
// The interfaces of the components the manager drives, in one place. The navigation manager's
// and the navigation control's interfaces take window handles that are widget addresses
// (platform/com/ControlWindow.h); the window manager's take message-target ids (sys::HWND).
// Both headers name their type HWND at global scope, so the widget handle is spelled
// WidgetHWND here; include this header before any other that pulls either in.

#define HWND WidgetHWND
#include "content/navcontrol/IPathpane.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pathwarden/IPathwardenEventSink.h"
#include "content/pathwarden/IPathwardenTree.h"
#include "platform/com/ControlWindow.h"
#undef HWND

#include "content/windows/PanewardInterfaces.h"
