#pragma once
// CMainFrame: the lesson plug-in's property page, 708 x 121 at first; its view is CEKB_View.
// A display style change resizes the page and asks the host to fit its frame to it. Closing
// the page marks the document as closing, so that it takes no more notices or keys.
// [UI thread]

#include "pluginsdk/CBasePropPage.h"

namespace lesson {

/// Asks the host to fit its frame to the page's reported size.
inline constexpr DWORD kPageStatusResize = 0x10000000;

class CMainFrame final : public pluginsdk::CBasePropPage {
public:
  pluginsdk::ViewClass GetViewClass() override;
  /// The base's activation; E_FAIL (nothing left open) when the view could not be made.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  /// Keeps the site for ResizePage as well.
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  /// Help file "zolmtutor.chm" (task memory), help context 3; the window's size while the
  /// size is reported, else the stored page size.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// Sets the document's closing flag, then closes the page.
  HRESULT Deactivate() override;
  /// Opens `helpDirectory`/zolmtutor.chm with the desktop's viewer; E_UNEXPECTED without a
  /// window or when it cannot be opened.
  HRESULT Help(LPCOLESTR helpDirectory) override;
  /// The page becomes `width` x `height` and the host fits its frame to it.
  void ResizePage(int width, int height);
  SIZE PageSize() const { return m_pageSize; }

private:
  IPropertyPageSite* m_site = nullptr;
  SIZE m_pageSize{708, 121};
  bool m_reportWindowSize = true;
};

} // namespace lesson
