#pragma once
// CMainFrame: the chord-form plug-in's property page. It holds a reference on the module's
// skin for its life and refuses to open (E_FAIL from Activate and GetPageInfo) when the skin
// could not be loaded; its view is CFretchartView. [UI thread]

#include "pluginsdk/CBasePropPage.h"

namespace chordform {

class CMainFrame final : public pluginsdk::CBasePropPage {
 public:
  /// Acquires the skin (a failure shows later, in Activate and GetPageInfo).
  CMainFrame();

  pluginsdk::ViewClass GetViewClass() override;
  /// E_FAIL without a skin; otherwise the page's activation, the view fitted to the page.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  /// E_FAIL without a skin. Otherwise the help file "ZolmFretchart.chm" (task memory, the
  /// caller frees it), help context 3 and the page window's outer size, or the window
  /// picture's size before the window exists. E_POINTER for a null record.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// Opens `helpDirectory`/the help file with the desktop's viewer; E_UNEXPECTED when it cannot
  /// be opened, E_POINTER for a null directory.
  HRESULT Help(LPCOLESTR helpDirectory) override;

 protected:
  /// Releases the skin.
  ~CMainFrame() override;
};

} // namespace chordform
