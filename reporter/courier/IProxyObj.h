#pragma once
// A page proxy: the object that the reporter's pages see as window.external. The view hands
// it the page host and its window, then asks it to start; the pages call enter_state from
// their load handlers and trigger from their buttons. [UI thread]

#include "platform/com/Bstr.h"
#include "platform/com/ControlWindow.h"
#include "platform/com/Unknown.h"

namespace courier {
class IPageHost;
}

struct IProxyObj : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{403A676E-F88F-42CF-840D-A53B535E7DF7}");

  /// Sets the thread's error information and returns DISP_E_EXCEPTION.
  virtual HRESULT RaiseException() = 0;
  /// The first page to load, or S_FALSE and none.
  virtual HRESULT start_page(BSTR* pageName) = 0;
  virtual HRESULT enter_state(int index) = 0;
  virtual HRESULT trigger(int event) = 0;
  /// The page host (not owned; it outlives the proxy).
  virtual HRESULT set_browser(courier::IPageHost* host) = 0;
  virtual HRESULT set_host_window(HWND window) = 0;
  virtual HRESULT initialise() = 0;
  /// Accepted and ignored.
  virtual HRESULT update(IUnknown* event) = 0;

 protected:
  ~IProxyObj() = default;
};
