#pragma once
// CMainFrame: the arranger's property page, a fixed page of 233 x 190 on the panel's
// background colour holding the arranger panel (CAutoAccompView) as its view. [UI thread]

#include "pluginsdk/CBasePropPage.h"

namespace arranger {

/// The page's and the panel's size.
inline constexpr int kPanelWidth = 233, kPanelHeight = 190;
/// The page status that asks the host to fit its window to the page's size.
inline constexpr DWORD kPageStatusRelayout = 0x10000000;

class CMainFrame final : public pluginsdk::CBasePropPage {
 public:
  pluginsdk::ViewClass GetViewClass() override;
  /// E_UNEXPECTED when the page is active already or no rectangle is given; otherwise the
  /// base's activation, the frame painted in the background colour, the scroll sizes a total
  /// and a page of 233 x 190 where scrolling is enabled.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  /// No help file, help context 3, the page window's outer size, or 233 x 190 before it
  /// exists. E_POINTER for a null record.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// Opens `helpDirectory`/"Bandkit.chm" (string 64519) with the desktop's viewer;
  /// E_UNEXPECTED when it cannot be opened, E_POINTER for a null directory.
  HRESULT Help(LPCOLESTR helpDirectory) override;
  /// The panel's keys (a typed '1' to '8' picks that genre, 'm' takes the song's selected
  /// blocks as the melody, 'f' fits the window to the panel) run their command: S_OK. Other
  /// messages go to the site (the host's own keys); S_FALSE without one. E_POINTER for null.
  HRESULT TranslateAccelerator(MSG* message) override;
  /// Asks the page site to fit the host's window to the page's reported size (status
  /// 0x10000000) and repaints the page; true when the site accepted, false without a site.
  bool RequestRelayout();
};

} // namespace arranger
