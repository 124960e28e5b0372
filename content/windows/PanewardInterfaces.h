#pragma once
// The window manager's component interfaces: the manager object (IPaneward, IPaneward2), the
// window record, the interface every window offers (IWMWindow), the host's event sink and the
// frame-part interfaces of the main frame. Window handles are message-target ids
// (platform/qtwindow leads from a handle to its widget); popup menus are HMENUs of the menu
// model in platform/sys.

#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"
#include "platform/com/Unknown.h"
#include "platform/sys/Menu.h"
#include "platform/sys/MessageTarget.h"

#include <cstddef>

using sys::HMENU;
using sys::HWND;

/// The window manager's class and its ProgID.
inline constexpr CLSID CLSID_PanewardOb = com::GuidLiteral("{E4D259D9-8493-4C90-AB50-5E126D2E4BAB}");
inline constexpr const char* kPanewardProgId = "Paneward.PanewardOb";

/// The window record: input of IPaneward::CreateWindow, output of IWMWindow::GetWindowInfo.
struct WMWindowInfo {
  int kind;             ///< 1 main frame, 2 tool window or side-bar pane
  int left, top, right, bottom;  ///< window rectangle, screen coordinates
  int placement;        ///< 0 tool window; 3 right side bar; other non-zero left side bar
  BSTR title;           ///< input: a BSTR; output: task memory the caller frees
  int controlId;
  int horzDockWidth, horzDockHeight;
  int vertDockWidth, vertDockHeight;
  int floatWidth, floatHeight;
  int rolledUp;
  int expandedLeft, expandedTop, expandedRight, expandedBottom;
  int dockingDisabled;
  int createHidden;
  int showState;
};
static_assert(sizeof(WMWindowInfo) == 96, "22 fields, the title pointer-sized");
static_assert(offsetof(WMWindowInfo, title) == 24, "the title follows the six leading fields");

struct IWMWindow : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3576E7C7-CFC8-47AB-BB76-2FA693E4E12F}");
  virtual HRESULT GetWindowHandle(HWND* window) = 0;
  virtual HRESULT GetFrameHandle(HWND* window) = 0;
  virtual HRESULT SetSizeLimits(int maxHeight, int minHeight, int maxWidth, int minWidth) = 0;
  virtual HRESULT GetWindowInfo(WMWindowInfo* info) = 0;
  virtual HRESULT SetClientSize(int cx, int cy) = 0;
  virtual HRESULT SetShowState(int state) = 0;
  virtual HRESULT SetWindowInfo(WMWindowInfo* info) = 0;
  virtual HRESULT SetTitle(BSTR title) = 0;
  virtual HRESULT SetCloseLock(long lock) = 0;

 protected:
  ~IWMWindow() = default;
};

/// Implemented by the host: every window event (codes 0, 3 to 8, 10 to 12).
struct IWMEventSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3576E7C8-CFC8-47AB-BB76-2FA693E4E12F}");
  virtual HRESULT OnWMEvent(int code, long param) = 0;

 protected:
  ~IWMEventSink() = default;
};

struct IPaneward : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A09D026C-D157-4782-A1AC-CF91829EB19F}");
  virtual HRESULT CreateWindow(IWMWindow** window, WMWindowInfo* info) = 0;
  virtual HRESULT SetEventSink(IWMEventSink* sink) = 0;
  virtual HRESULT LoadSkin(BSTR path) = 0;
  virtual HRESULT ShowWindowMenu(int menuButtonId) = 0;
  virtual HRESULT ShowAboutBox(BSTR text) = 0;
  virtual HRESULT SaveDockState(IStream* stream) = 0;
  virtual HRESULT LoadDockState(IStream* stream) = 0;

 protected:
  ~IPaneward() = default;
};

/// IPaneward's seven methods again (not derived: its own slots 3 to 9), then two more.
struct IPaneward2 : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{9070E8A6-B6AF-4EC1-B3B2-0939454A77CD}");
  virtual HRESULT CreateWindow(IWMWindow** window, WMWindowInfo* info) = 0;
  virtual HRESULT SetEventSink(IWMEventSink* sink) = 0;
  virtual HRESULT LoadSkin(BSTR path) = 0;
  virtual HRESULT ShowWindowMenu(int menuButtonId) = 0;
  virtual HRESULT ShowAboutBox(BSTR text) = 0;
  virtual HRESULT SaveDockState(IStream* stream) = 0;
  virtual HRESULT LoadDockState(IStream* stream) = 0;
  virtual HRESULT CreateDropDownMenu(IUnknown** menu, int rightAligned) = 0;
  virtual HRESULT ShowToolWindows(BOOL show) = 0;

 protected:
  ~IPaneward2() = default;
};

/// A menu button to add: its text and id.
struct WMMenuItem {
  BSTR text;
  int id;
};

/// Addressing of buttons and tabs: by position (1) or by id (2).
inline constexpr int kByPosition = 1;
inline constexpr int kById = 2;

struct IWMMenuBar : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3CBD20EB-2258-498F-949E-5AC2482771EC}");
  virtual HRESULT AddMenu(WMMenuItem* item, int position) = 0;
  virtual HRESULT RemoveMenu(int key, int by) = 0;
  virtual HRESULT SetMenuText(BSTR text, int key, int by) = 0;
  virtual HRESULT SetMenuState(int state, int key, int by) = 0;
  virtual HRESULT GetMenuCount(int* count) = 0;
  virtual HRESULT TrackMenu(HMENU menu, int id) = 0;

 protected:
  ~IWMMenuBar() = default;
};

/// A tab to add: its text, id and alignment.
struct WMTabItem {
  BSTR text;
  int id;
  BOOL rightAligned;
};

struct IWMTabBar : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6470C3B7-AD27-41FB-9C9D-1AC1C450609C}");
  virtual HRESULT AddTab(WMTabItem* item, int position) = 0;
  virtual HRESULT RemoveTab(int key, int by) = 0;
  virtual HRESULT SetTabState(int state, int key, int by) = 0;
  virtual HRESULT GetTabCount(int* count) = 0;
  virtual HRESULT SelectTab(int id) = 0;

 protected:
  ~IWMTabBar() = default;
};

struct IWMHostBar : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0EF087CF-B689-4CD7-B847-B8F198D827A9}");
  virtual HRESULT ShowHostBar(BOOL show) = 0;
  virtual HRESULT SetHostBarHeight(int height) = 0;
  virtual HRESULT GetHostBarWindow(HWND* window) = 0;

 protected:
  ~IWMHostBar() = default;
};

struct IWMSideBars : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{4BEE089D-BA93-445D-B614-FF8F6654962B}");
  virtual HRESULT ShowSideBar(BOOL show, int side) = 0;
  virtual HRESULT GetSideBarState(int side, int* width) = 0;
  virtual HRESULT SetSideBarWidth(int side, int width) = 0;
  virtual HRESULT GetSideBarWindow(HWND* window, int side) = 0;
  virtual HRESULT SetSideBarValue(int value, int side) = 0;
  virtual HRESULT ToggleSideBar(int side) = 0;
  virtual HRESULT IsSideBarExpanded(BOOL* expanded, int side) = 0;

 protected:
  ~IWMSideBars() = default;
};

struct IWMStatusBar : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0FAA49F5-EFBD-45A7-B835-8DCCA115D92D}");
  virtual HRESULT SetStatus(int indicator, BOOL on, BSTR text) = 0;

 protected:
  ~IWMStatusBar() = default;
};

struct IWMBusyIndicator : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{CA3DAA0D-F098-45DA-A657-A530E277591A}");
  virtual HRESULT SetBusy(int percent) = 0;
  virtual HRESULT Reserved1(int) = 0;  ///< E_NOTIMPL
  virtual HRESULT Reserved2(int) = 0;  ///< E_NOTIMPL
  virtual HRESULT Reserved3(int, int) = 0;  ///< E_NOTIMPL

 protected:
  ~IWMBusyIndicator() = default;
};

/// Two extension interfaces whose methods all answer E_FAIL.
struct IWMFrameExtension1 : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{88758FA3-431B-4C24-B6BC-FA212E8168A5}");
  virtual HRESULT Extension1(int, int) = 0;
  virtual HRESULT Extension2(int, int) = 0;
  virtual HRESULT Extension3(int, int, int) = 0;
  virtual HRESULT Extension4(int) = 0;

 protected:
  ~IWMFrameExtension1() = default;
};
struct IWMFrameExtension2 : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{54A7BE4E-B8B4-4516-8CBA-5CB4EF43F0E0}");
  virtual HRESULT Extension1(int, int) = 0;
  virtual HRESULT Extension2(int, int) = 0;
  virtual HRESULT Extension3(int, int, int) = 0;
  virtual HRESULT Extension4(int) = 0;

 protected:
  ~IWMFrameExtension2() = default;
};

struct IWMDropDownMenu : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C20B12FF-8423-447C-B09B-BBE4E3CA4E3A}");
  virtual HRESULT AddItem(int id, int state, BSTR text, BOOL redraw, BOOL scrollToEnd) = 0;
  virtual HRESULT SetItemState(int id, int state) = 0;
  virtual HRESULT Show(BOOL show) = 0;
  virtual HRESULT IsVisible(BOOL* visible) = 0;
  virtual HRESULT RemoveAllItems() = 0;

 protected:
  ~IWMDropDownMenu() = default;
};

/// Window event codes.
enum WMEvent : int {
  kEventMenuButton = 0,
  kEventMainFrameDestroyed = 3,
  kEventWindowDestroyed = 4,
  kEventActionButton = 5,
  kEventCommand = 6,
  kEventCloseRequest = 7,
  kEventWindowMoved = 8,
  kEventCommand8025 = 10,
  kEventTabSelected = 11,
  kEventDropDownChoice = 12,
};
