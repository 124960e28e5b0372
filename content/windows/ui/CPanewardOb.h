#pragma once
// CPanewardOb: the window manager object. It owns the skin, creates the one main frame and
// any number of tool windows, keeps them in lists, reports what happens to them to one event
// sink as window events, shows the window list and the About box, and saves and restores the
// docking layout. [UI thread]

#include "content/windows/PanewardInterfaces.h"
#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/WindowEvents.h"

#include "platform/com/ComObject.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace windows {

class CMainFrameOb;
class CToolWindowOb;
class CSidePaneOb;
class ListedWindow;

class CPanewardOb final : public com::ComObject<IPaneward, IPaneward2>, public WindowEvents {
 public:
  CPanewardOb();
  ~CPanewardOb() override;

  HRESULT CreateWindow(IWMWindow** window, WMWindowInfo* info) override;
  HRESULT SetEventSink(IWMEventSink* sink) override;
  HRESULT LoadSkin(BSTR path) override;
  HRESULT ShowWindowMenu(int menuButtonId) override;
  HRESULT ShowAboutBox(BSTR text) override;
  HRESULT SaveDockState(IStream* stream) override;
  HRESULT LoadDockState(IStream* stream) override;
  HRESULT CreateDropDownMenu(IUnknown** menu, int rightAligned) override;
  HRESULT ShowToolWindows(BOOL show) override;

  bool FireWindowEvent(int code, long param) override;

  const CWMSkin& Skin() const { return m_skin; }
  /// The window left the screen: event 4, then it leaves every list.
  void OnWindowDestroyed(ListedWindow* window);
  /// The window's object is being deleted: it leaves every list without an event.
  void ForgetWindow(ListedWindow* window);
  /// The main frame has gone: it leaves the lists and event 3 follows.
  void OnMainFrameDestroyed();

 private:
  HRESULT CreateMainFrame(IWMWindow** window, WMWindowInfo* info);
  HRESULT CreateToolWindow(IWMWindow** window, WMWindowInfo* info);
  HRESULT CreatePane(IWMWindow** window, WMWindowInfo* info);

  CWMSkin m_skin;
  com::ComPtr<IWMEventSink> m_sink;
  CMainFrameOb* m_mainFrame = nullptr;
  std::vector<IWMWindow*> m_allWindows;
  std::vector<ListedWindow*> m_windowMenu;
  std::vector<CToolWindowOb*> m_floating;
  std::vector<QPointer<QWidget>> m_dropDowns;  ///< drop-down lists, re-skinned with the windows
};

} // namespace windows
