#pragma once
// What the document and page manager asks of the host that creates it: the plug-in manager
// object hands out these interfaces, every one of them optional. [UI thread]

#include "content/windows/PanewardInterfaces.h"
#include "platform/com/Storage.h"
#include "platform/com/Unknown.h"

namespace pages {
class CPagePluginIterator;
}

/// The host's outgoing events: code 0 when its page plug-ins changed.
struct IPluginManagerEventSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FE37974D-2FC3-4A7B-BDE8-16B66C301326}");
  virtual HRESULT OnPluginManagerEvent(long code, long param) = 0;

 protected:
  ~IPluginManagerEventSink() = default;
};

/// The host's commands.
struct IHostCommands : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{D4A049F7-2914-43BB-B493-A6CE713074A3}");
  /// Ends the program.
  virtual HRESULT Exit() = 0;
  /// *allow other than TRUE refuses closing.
  virtual HRESULT CanExit(BOOL* allow) = 0;
  virtual HRESULT OnToolWindowClosed(IWMWindow* window) = 0;
  virtual HRESULT OnToolWindowAction(IWMWindow* window) = 0;
  virtual HRESULT OnToolWindowMoved(IWMWindow* window) = 0;
  /// The host's part of a saved file.
  virtual HRESULT SaveHostState(IStorage* storage, long kind) = 0;
  virtual HRESULT LoadHostState(IStorage* storage) = 0;
  virtual HRESULT ShowMidiSetup() = 0;
  virtual HRESULT ShowAudioSetup() = 0;
  virtual HRESULT DeleteUserMidi() = 0;
  virtual HRESULT DeleteUserAudio() = 0;
  /// Slots 14 and 15 are not used by the manager.
  virtual HRESULT Reserved14() = 0;
  virtual HRESULT Reserved15() = 0;
  virtual HRESULT ShowMetronomeSetup() = 0;
  /// *proceed FALSE cancels the loading of a saved file.
  virtual HRESULT CanLoadFile(BOOL* proceed) = 0;

 protected:
  ~IHostCommands() = default;
};

/// Page plug-ins in tool windows.
struct IPageObject : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1A06B5C8-1D22-48CE-AD4E-9ECFDB11250C}");
  /// Loads the page plug-in; its parameters are read through the manager's IPagePluginList
  /// with `iterator` while the call lasts.
  virtual HRESULT LoadPagePlugin(CLSID clsid, pages::CPagePluginIterator* iterator, long reserved) = 0;
  /// S_OK when the page plug-in is not loaded.
  virtual HRESULT CanLoadPagePlugin(CLSID clsid) = 0;

 protected:
  ~IPageObject() = default;
};

/// The start-up splash window's text line.
struct ISplashWindow : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{960E0CE5-1D86-4C5D-B009-4A7E6305310C}");
  virtual HRESULT SetText(BSTR text) = 0;

 protected:
  ~ISplashWindow() = default;
};

/// Page controls and the splash window.
struct IPagePluginManager : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{15CB21D7-D94E-4BC1-9EE5-5F65FEE1933F}");
  /// Slots 3 and 4 are not used by the manager.
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT Reserved4() = 0;
  virtual HRESULT RegisterPageControl(IUnknown* control, BSTR name, BSTR key) = 0;
  virtual HRESULT IsPagePluginOpen(CLSID clsid, BOOL* open) = 0;
  virtual HRESULT UnregisterPageControl(IUnknown* control) = 0;
  /// An object with ISplashWindow, or a failure when the host shows none.
  virtual HRESULT GetSplashWindow(IUnknown** splash) = 0;

 protected:
  ~IPagePluginManager() = default;
};
