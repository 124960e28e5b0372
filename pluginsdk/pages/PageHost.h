#pragma once
// PageHost: the widget in which every plug-in window and dialog of the host shows property
// pages. It creates pages by class id (the generic effect parameter page itself), gives them its site and the objects to edit, records
// their page information, shows a tab strip over the page area (hidden for a single page
// unless asked) and activates one page at a time in the page area. A tab selection shows its
// page. Keyboard messages for any widget inside the host go first to the active page's
// TranslateAccelerator; S_OK consumes them. Its destruction undoes everything in reverse:
// the active page is hidden and deactivated, every page gets no objects and no site and is
// released, and the site is detached.
//
// What the hosts differ in is a parameter: the site's answers, the margins around the page
// and whether tabs show for one page. [UI thread]

#include "platform/com/ComPtr.h"
#include "pluginsdk/pages/CPluginPageInfo.h"
#include "pluginsdk/pages/PageSite.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTabBar;

namespace pluginpages {

/// The class contexts pages are created in.
inline constexpr DWORD kPageContext = 0x1 | 0x2 | 0x4;

/// The window handle of a widget as pages receive it.
inline HWND HandleOf(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

struct PageHostOptions {
  PageSiteAnswers site;         ///< what the site answers
  bool alwaysShowTabs = false;  ///< a tab strip even for one page
  QMargins pageMargins;         ///< room around the page inside the page area
  /// Called after the active page changed (index, -1 for none).
  std::function<void(int index)> activated;
};

class PageHost final : public QWidget {
 public:
  explicit PageHost(PageHostOptions options, QWidget* parent = nullptr);
  ~PageHost() override;

  /// Creates one page of `clsid`, gives it the site and `objects`, reads its page information
  /// and appends it with a tab. On a failure the page is given back and released and its
  /// HRESULT returned; the pages before it stay.
  HRESULT AddPage(REFCLSID clsid, ULONG count, IUnknown** objects);
  /// AddPage for each class id in order, stopping at the first failure (its result).
  HRESULT AddPages(const CAUUID& pages, ULONG count, IUnknown** objects);
  /// Asks `object` for ISpecifyPropertyPages and adds its pages for it; the id array is freed.
  /// E_NOINTERFACE without the interface, GetPages' failure, or AddPages' result.
  HRESULT AddPagesOf(IUnknown* object);
  /// Takes every page back (the active one first hidden and deactivated).
  void ClearPages();

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  CPluginPageInfo* Page(int index) const;
  /// The active page's record, or null.
  CPluginPageInfo* ActivePage() const { return Page(m_active); }
  int ActiveIndex() const { return m_active; }
  /// The site handed to the pages (no reference added).
  PageSite* Site() const { return m_site.Get(); }
  /// True while a tab strip shows.
  bool TabsShown() const;
  /// The tab strip's height, 0 when hidden.
  int TabStripHeight() const;

  /// Hides and deactivates the active page, then activates page `index` in the page area and
  /// shows it with `show`. Activating the active page again changes nothing (S_OK). A page
  /// that fails to activate or show is deactivated and no page is active; its HRESULT.
  HRESULT ActivatePage(int index, UINT show = SW_SHOW);
  /// Deactivates the active page: true when there is none or it agreed (it is then forgotten,
  /// not hidden); false keeps it active.
  bool DeactivateActive();
  /// Hides (SW_HIDE) and deactivates the active page whatever it answers.
  void CloseActive();
  /// Show command to the active page; E_FAIL without one.
  HRESULT ShowActive(UINT command);
  /// Reads the active page's information again and keeps its new size; false without a page
  /// or when the page refuses.
  bool RefreshActiveSize();

  /// The size the host needs for `index`'s page: the page, its margins and the tab strip.
  QSize SizeFor(int index) const;
  /// The page rectangle inside the host (below the tabs, inside the margins); pages are
  /// children of the host.
  QRect PageRect() const;
  QSize sizeHint() const override;

  /// Offers `message` to the active page's TranslateAccelerator: true when it answered S_OK.
  bool TranslateToPage(MSG& message);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// A page of `clsid` as IPropertyPage: the parameter page of effects made here, any other
  /// through the class registrations.
  static HRESULT CreatePage(REFCLSID clsid, void** page);
  void LayoutChildren();
  void UpdateTabs();

  PageHostOptions m_options;
  com::ComPtr<PageSite> m_site;
  std::vector<std::unique_ptr<CPluginPageInfo>> m_pages;
  int m_active = -1;
  QTabBar* m_tabs;
  QEvent* m_lastKey = nullptr;
  QWidget* m_lastKeyReceiver = nullptr;
};

} // namespace pluginpages
