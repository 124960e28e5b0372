#pragma once
// The document and page manager's interface to its host, and its class. [UI thread]

#include "content/pages/LeafwardenIds.h"
#include "content/windows/PanewardInterfaces.h"
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct ILeafwarden : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A55641D9-257E-4798-B3A3-A20E6B925BE4}");
  /// A page file handed to the program: ".dcf" and ".zolm" load, ".dpk" installs; a song the
  /// host has opened (".mid", ".midi") brings the player tab forward. S_OK.
  virtual HRESULT OpenFile(LPCOLESTR path) = 0;
  /// The host's plug-in manager (IHostCommands, IPageObject, IPagePluginManager). S_OK;
  /// E_POINTER for null.
  virtual HRESULT SetPluginManager(IUnknown* manager) = 0;
  /// The window manager with a reference added; E_FAIL without one.
  virtual HRESULT GetWindowManager(IPaneward2** manager) = 0;
  /// Lets go of every component. S_OK; a second call does nothing more.
  virtual HRESULT ShutDown() = 0;
  /// The player view's address; E_FAIL before StartUp or after ShutDown.
  virtual HRESULT GetLocationURL(BSTR* url) = 0;
  /// Creates the components and the four tabs and shows the main frame. S_OK.
  virtual HRESULT StartUp() = 0;

 protected:
  ~ILeafwarden() = default;
};
