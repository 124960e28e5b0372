#pragma once
// The window side of a control that a host creates by class id and places inside one of its
// own windows (a pane, a page): the control makes its widget as a child of the host's window,
// follows the rectangles the host gives it and takes its window down when asked.
//
// Window handles: as for property pages, an HWND is the address of a QWidget (one Qt process,
// one UI thread), so a handle means the same in every module. [UI thread]

#include "platform/com/GdiTypes.h"
#include "platform/com/Unknown.h"

struct HWND__;
/// A window handle: the address of a QWidget.
using HWND = HWND__*;

struct IControlWindow : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{71F88346-A8A2-4FC8-8A5F-013CB88D3CDC}");

  /// Creates the control's window as a child of `parent`, covering `rect` (the parent's client
  /// coordinates), shown; *window receives the control window's handle. E_POINTER for a null
  /// rect or window; E_INVALIDARG for a null parent; E_UNEXPECTED when the
  /// window exists already; E_FAIL when the control refuses to be created.
  virtual HRESULT CreateControlWindow(HWND parent, const RECT* rect, HWND* window) = 0;
  /// Moves and sizes the control window to `rect` (parent's client coordinates). E_POINTER for
  /// a null rect; E_UNEXPECTED without a window.
  virtual HRESULT SetControlRect(const RECT* rect) = 0;
  /// Destroys the control window (the control saves what it keeps first); S_FALSE when there
  /// was none.
  virtual HRESULT DestroyControlWindow() = 0;

 protected:
  ~IControlWindow() = default;
};
