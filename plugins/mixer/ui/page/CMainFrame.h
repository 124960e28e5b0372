#pragma once
// CMainFrame: the mixer's property page, the window the host embeds. Its view is the mixer
// window; it answers the page size for the song's parts (the full layout of stacked strips
// with a vertical scroll bar, or the compact row of part buttons), and in the compact layout
// it scrolls the row sideways with two repeat buttons at its edges. [UI thread]

#include "plugins/mixer/ui/controls/CRepeatBtn.h"
#include "plugins/mixer/ui/page/IMixerPageMode.h"
#include "pluginsdk/CBasePropPage.h"

#include <memory>

namespace mixer {
class CNerbMixerDocument;
}

namespace mixerui {

class CNerbMixerView;

inline constexpr const char* kMinUnitsCompactSetting = "MinUnitsNumberCompactMode";

/// A DWORD of the mixer's user settings (HKEY_CURRENT_USER "Software\Corvane\Zolm\Plugins\"
/// and the mixer's class id); `fallback` when missing or of another type.
DWORD ReadPluginSetting(const char* name, DWORD fallback);

class CMainFrame final : public pluginsdk::CBasePropPage, public IMixerPageMode {
 public:
  CMainFrame();

  /// IMixerPageMode besides the page's interfaces; one reference count for both.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return CBasePropPage::AddRef(); }
  ULONG Release() override { return CBasePropPage::Release(); }

  pluginsdk::ViewClass GetViewClass() override;
  /// The page, then the mixer window's layout for the current song.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  /// The help file "Fadeboard.chm", help context 3 and the page's size: the window's while it
  /// exists, else the size the song's parts need; without either the size stays as given.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// The compact layout from now on; its vertical bar is never shown.
  HRESULT SetCompactMode(BOOL compact) override;
  bool IsCompact() const { return m_compact; }
  /// The size of the page for the current song and layout.
  QSize PageSize() const;
  CNerbMixerView* MixerView() const;
  CRepeatBtn* ScrollButton(bool right) const { return right ? m_right.get() : m_left.get(); }
  /// A click on a scroll button: moves the row by 4 pixels, within the content.
  void ScrollBy(int delta);
  int ScrollPosition() const { return m_position; }

 protected:
  ~CMainFrame() override;

 private:
  mixer::CNerbMixerDocument* Document() const;
  void OnLayoutChanged(QSize content);
  void PlaceCompactView();

  bool m_compact = false;
  int m_position = 0;
  QSize m_content;
  std::unique_ptr<CRepeatBtn> m_left;
  std::unique_ptr<CRepeatBtn> m_right;
};

} // namespace mixerui
