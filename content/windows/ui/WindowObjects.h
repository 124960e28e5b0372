#pragma once
// The COM faces of the windows: the main frame with its frame-part interfaces, the tool
// window, the side-bar pane and the drop-down list. Each starts with the one reference its
// creator hands out; the last Release destroys a window that still exists. [UI thread]

#include "content/windows/PanewardInterfaces.h"
#include "content/windows/ui/CToolWnd.h"
#include "content/windows/ui/CWMDropDownMenu.h"
#include "content/windows/ui/CWMMainFrame.h"
#include "content/windows/ui/CWMSidePane.h"

#include "platform/com/ComObject.h"

#include <QPointer>

namespace windows {

class CPanewardOb;

class CMainFrameOb final
    : public com::ComObject<IWMWindow, IWMMenuBar, IWMFrameExtension1, IWMFrameExtension2, IWMBusyIndicator,
                            IWMStatusBar, IWMTabBar, IWMHostBar, IWMSideBars> {
 public:
  CMainFrameOb(CPanewardOb* manager, CWMMainFrame* frame);
  ~CMainFrameOb() override;
  CWMMainFrame* Frame() const { return m_frame.data(); }
  /// The frame is being destroyed: the object lets go of it, so a last Release that comes
  /// while the frame goes does not destroy it a second time.
  void FrameGone() { m_frame = nullptr; }

  HRESULT GetWindowHandle(HWND* window) override;
  HRESULT GetFrameHandle(HWND* window) override;
  HRESULT SetSizeLimits(int maxHeight, int minHeight, int maxWidth, int minWidth) override;
  HRESULT GetWindowInfo(WMWindowInfo* info) override;
  HRESULT SetClientSize(int cx, int cy) override;
  HRESULT SetShowState(int state) override;
  HRESULT SetWindowInfo(WMWindowInfo* info) override;
  HRESULT SetTitle(BSTR title) override;
  HRESULT SetCloseLock(long lock) override;

  HRESULT AddMenu(WMMenuItem* item, int position) override;
  HRESULT RemoveMenu(int key, int by) override;
  HRESULT SetMenuText(BSTR text, int key, int by) override;
  HRESULT SetMenuState(int state, int key, int by) override;
  HRESULT GetMenuCount(int* count) override;
  HRESULT TrackMenu(HMENU menu, int id) override;

  HRESULT Extension1(int, int) override { return E_FAIL; }
  HRESULT Extension2(int, int) override { return E_FAIL; }
  HRESULT Extension3(int, int, int) override { return E_FAIL; }
  HRESULT Extension4(int) override { return E_FAIL; }

  HRESULT SetBusy(int percent) override;
  HRESULT Reserved1(int) override { return E_NOTIMPL; }
  HRESULT Reserved2(int) override { return E_NOTIMPL; }
  HRESULT Reserved3(int, int) override { return E_NOTIMPL; }
  HRESULT SetStatus(int indicator, BOOL on, BSTR text) override;

  HRESULT AddTab(WMTabItem* item, int position) override;
  HRESULT RemoveTab(int key, int by) override;
  HRESULT SetTabState(int state, int key, int by) override;
  HRESULT GetTabCount(int* count) override;
  HRESULT SelectTab(int id) override;

  HRESULT ShowHostBar(BOOL show) override;
  HRESULT SetHostBarHeight(int height) override;
  HRESULT GetHostBarWindow(HWND* window) override;

  HRESULT ShowSideBar(BOOL show, int side) override;
  HRESULT GetSideBarState(int side, int* width) override;
  HRESULT SetSideBarWidth(int side, int width) override;
  HRESULT GetSideBarWindow(HWND* window, int side) override;
  HRESULT SetSideBarValue(int value, int side) override;
  HRESULT ToggleSideBar(int side) override;
  HRESULT IsSideBarExpanded(BOOL* expanded, int side) override;

 private:
  com::ComPtr<CPanewardOb> m_manager;
  QPointer<CWMMainFrame> m_frame;
};

/// A window of the window menu: a tool window or a side-bar pane.
class ListedWindow {
 public:
  virtual ~ListedWindow() = default;
  virtual IWMWindow* AsWindow() = 0;
  /// Its title, and whether the window menu lists it now (panes always, tool windows while
  /// they float).
  virtual std::string MenuTitle() const = 0;
  virtual bool InWindowMenu() const = 0;
  /// Brings it forward, unrolled.
  virtual void Activate() = 0;
};

class CToolWindowOb final : public com::ComObject<IWMWindow>, public ListedWindow {
 public:
  CToolWindowOb(CPanewardOb* manager, CToolWnd* window, const WMWindowInfo& info);
  ~CToolWindowOb() override;
  CToolWnd* Window() const { return m_window.data(); }
  /// The window is being destroyed: keeps the rectangle it had and lets go of it, so a last
  /// Release that comes while the window goes does not destroy it a second time.
  void WindowGone(const QRect& rect) {
    m_saved = rect;
    m_window = nullptr;
  }

  HRESULT GetWindowHandle(HWND* window) override;
  HRESULT GetFrameHandle(HWND* window) override;
  HRESULT SetSizeLimits(int maxHeight, int minHeight, int maxWidth, int minWidth) override;
  HRESULT GetWindowInfo(WMWindowInfo* info) override;
  HRESULT SetClientSize(int cx, int cy) override;
  HRESULT SetShowState(int state) override;
  HRESULT SetWindowInfo(WMWindowInfo* info) override;
  HRESULT SetTitle(BSTR title) override;
  HRESULT SetCloseLock(long lock) override;

  IWMWindow* AsWindow() override { return this; }
  std::string MenuTitle() const override;
  bool InWindowMenu() const override;
  void Activate() override;

 private:
  com::ComPtr<CPanewardOb> m_manager;
  QPointer<CToolWnd> m_window;
  WMWindowInfo m_sizes;  ///< docking sizes as created
  QRect m_saved;         ///< the rectangle kept when the window went
};

class CSidePaneOb final : public com::ComObject<IWMWindow>, public ListedWindow {
 public:
  CSidePaneOb(CPanewardOb* manager, CWMSidePane* pane);
  ~CSidePaneOb() override;
  CWMSidePane* Pane() const { return m_pane.data(); }
  /// As CToolWindowOb::WindowGone, keeping the side as well.
  void WindowGone(const QRect& rect, int side) {
    m_saved = rect;
    m_savedSide = side;
    m_pane = nullptr;
  }

  HRESULT GetWindowHandle(HWND* window) override;
  HRESULT GetFrameHandle(HWND* window) override;
  HRESULT SetSizeLimits(int, int, int, int) override { return E_NOTIMPL; }
  HRESULT GetWindowInfo(WMWindowInfo* info) override;
  HRESULT SetClientSize(int cx, int cy) override;
  HRESULT SetShowState(int state) override;
  HRESULT SetWindowInfo(WMWindowInfo* info) override { return info ? E_NOTIMPL : E_FAIL; }
  HRESULT SetTitle(BSTR title) override;
  HRESULT SetCloseLock(long) override { return E_FAIL; }

  IWMWindow* AsWindow() override { return this; }
  std::string MenuTitle() const override { return m_pane ? m_pane->Title() : std::string(); }
  bool InWindowMenu() const override { return true; }
  void Activate() override;

 private:
  com::ComPtr<CPanewardOb> m_manager;
  QPointer<CWMSidePane> m_pane;
  QRect m_saved;
  int m_savedSide = 1;
};

/// The drop-down history list's face; the last Release destroys the list.
class CDropDownMenuOb final : public com::ComObject<IWMDropDownMenu> {
 public:
  CDropDownMenuOb(CPanewardOb* manager, CWMDropDownMenu* menu);
  ~CDropDownMenuOb() override;
  CWMDropDownMenu* Menu() const { return m_menu.data(); }

  HRESULT AddItem(int id, int state, BSTR text, BOOL redraw, BOOL scrollToEnd) override;
  HRESULT SetItemState(int id, int state) override;
  HRESULT Show(BOOL show) override;
  HRESULT IsVisible(BOOL* visible) override;
  HRESULT RemoveAllItems() override;

 private:
  com::ComPtr<CPanewardOb> m_manager;
  QPointer<CWMDropDownMenu> m_menu;
};

/// Wide text of a BSTR as UTF-8, and UTF-8 as task-memory wide text.
std::string TextOf(BSTR text);
LPOLESTR TaskText(const std::string& text);

} // namespace windows
