#pragma once
// The content tabs of the main frame: each tab's entry in the frame's tab bar, its windows in
// the view area and the host bar, the tab shown, the host-bar height and side bars it needs,
// and the messages every tab gets when the connection comes or goes. [UI thread]

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "content/pages/TabHost.h"
#include "content/pages/TabManager.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace pages {

class CTabbedWindow;

class CTabManager final : public TabManager {
 public:
  CTabManager(IWMWindow* mainWindow, TabHost& host, std::string websiteUrl);
  ~CTabManager() override;

  // ---- TabManager --------------------------------------------------------------------------
  void AddHtmlTab(const HtmlTabEntry& tab) override;
  void AddPlayerTab(const HtmlTabEntry& tab, QWidget* view) override;
  void SelectTab(int index) override;
  void ShowTab(int index) override;
  int GetActiveTabIndex() const override;
  void PostConnectionState(bool online) override;
  void SetPageButtons(int flags) override;
  void UpdateSideBarButtons() override;
  /// Opens `url` in tab `index` (the player's through the manager) and selects the tab.
  void NavigateTab(int index, const std::string& url) override;
  void ActivatePlayerTab() override;
  bool HasTab(int index) const override { return GetTab(index) != nullptr; }
  void SetPlayerLockState(int state) override;
  void SetLiveRefresh(int index, bool live) override;
  void CallScript(int index, const std::string& function, const std::vector<std::string>& arguments) override;
  void PostToPrimary(int index, unsigned message) override;
  HRESULT Save(IStorage* storage) override;
  void Load(IStorage* storage) override;

  /// Hands the shown tab's lock state and progress to the manager's status display.
  void UpdateStatus();
  bool ArePlayControlsShown() const;
  void ShowPlayControls(bool show) override;

  /// The tab at `index` (its position), or null.
  CTabbedWindow* GetTab(int index) const;
  void SetHostBarHeight(int height);
  TabHost& Host() { return m_host; }
  const std::string& WebsiteUrl() const { return m_websiteUrl; }

 private:
  template <class I>
  com::ComPtr<I> FramePart() const {
    com::ComPtr<I> part;
    if (m_mainWindow) m_mainWindow->QueryInterface(I::kIid, part.PutVoid());
    return part;
  }
  QWidget* FrameWidget() const;
  /// The tab that owns the player, or null.
  CTabbedWindow* PlayerTab() const;
  /// The first tab whose primary window is visible, or null.
  CTabbedWindow* VisibleTab() const;
  QWidget* HostBarWindow() const;
  void AddTabBarEntry(const HtmlTabEntry& tab, BOOL secondFlag);

  com::ComPtr<IWMWindow> m_mainWindow;
  TabHost& m_host;
  std::string m_websiteUrl;
  std::vector<std::unique_ptr<CTabbedWindow>> m_tabs;
  int m_lastSelected = 0;
};

} // namespace pages
