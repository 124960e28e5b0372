#pragma once
// CBasePropPage: the property page of a plug-in, the window the host embeds in its plug-in
// window. The host creates it by the class id that the document's GetPages names, gives it
// its site and the plug-in object (SetObjects), asks its size (GetPageInfo), then activates it
// under its own widget. Activation creates the page's frame, a QWidget child of the host's
// widget that holds the plug-in's view (GetViewClass) and two scroll bars; the frame scrolls
// the view when the host's area is smaller than the view. Deactivation destroys the frame;
// the page object lives by its references (the frame's end never deletes it, and a frame that
// the host's widget destroyed first is simply gone).
//
// Scroll modes per bar: 0 scrolling off (only through SetScrollMode(bar, 0), which resets
// everything), 1 automatic (a bar shows when the view is larger than the client area),
// 2 always shown, 3 never shown, 4 off. Scrolling is enabled when both modes are non-zero and
// neither is 4. Positions follow the scroll bars of the original platform: a bar's range is
// 0..total, its page the visible extent + 1, its largest position total - visible; the view's
// origin is minus the positions.
//
// Every method runs on the UI thread. A plug-in's page derives from this class, names its view
// class and may override any virtual operation; the IPropertyPage methods are virtual
// operations themselves.

#include "platform/qtwindow/PropertyPageBase.h"
#include "pluginsdk/IBaseDocAccess.h"

#include <QSize>

class QScrollBar;
class QWidget;

namespace pluginsdk {

class CBaseView;
namespace internal {
class PageFrame;
}

/// Scroll bars: horizontal, vertical, both.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

/// Scroll codes of CBasePropPage::ScrollByCode.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;

/// Creates the view of a page inside `frame` (its parent widget).
using ViewClass = CBaseView* (*)(QWidget* frame);

/// The ViewClass of a view type View constructed from its parent widget.
template <class View>
CBaseView* CreateViewOf(QWidget* frame) {
  return new View(frame);
}

/// Lines per wheel notch: the application's wheel setting. (Qt's setting has no "a page per
/// notch"; callers of GetWheelScrollAmount may still ask for it with -1.)
int GetMouseWheelScrollLines();

class CBasePropPage : public qtwindow::PropertyPageBase<> {
 public:
  CBasePropPage();
  CBasePropPage(const CBasePropPage&) = delete;
  CBasePropPage& operator=(const CBasePropPage&) = delete;

  // ---- Virtual operations ----------------------------------------------------------------
  /// The view to create on activation; the base creates none.
  virtual ViewClass GetViewClass();
  /// Stores the total and view sizes (with `reset` the origin becomes 0, 0), sets the bars'
  /// ranges and positions, then UpdateScrollBars.
  virtual void SetScrollSizes(int totalWidth, int totalHeight, int viewWidth, int viewHeight,
                              bool reset);
  /// Shows the bars the sizes and modes need, sets their pages and positions and moves the
  /// view to the origin.
  virtual void UpdateScrollBars();
  /// The origin becomes minus the bars' positions; the view moves there.
  virtual void SyncScrollPos();
  /// Places the active view at (x, y) with the size given; nothing without a view.
  virtual void MoveView(int x, int y, int width, int height);

  // IPropertyPage, in the interface's order; the site is held one at a time.
  /// Destroys the frame and its view; E_UNEXPECTED when there is none.
  HRESULT Deactivate() override;
  /// One object: keeps its IBaseDocAccess (E_NOINTERFACE when it has none); 0 releases the
  /// held access; any other count E_UNEXPECTED.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  /// SW_SHOW, SW_SHOWNORMAL or SW_HIDE (else E_INVALIDARG); E_UNEXPECTED without a frame.
  HRESULT Show(UINT command) override;
  /// Moves the frame; with scrolling enabled, updates the bars. E_UNEXPECTED without a frame.
  HRESULT Move(const RECT* rect) override;
  HRESULT Help(LPCOLESTR helpDirectory) override;       ///< E_UNEXPECTED
  /// E_NOTIMPL with a frame, else E_UNEXPECTED.
  HRESULT TranslateAccelerator(MSG* message) override;

  // ---- Scrolling ---------------------------------------------------------------------------
  /// Mode 0 resets scrolling (ResetScrolling with the view fitted); otherwise stores `mode`
  /// for `bar` (SB_HORZ, SB_VERT or SB_BOTH; 2 stores nothing) and updates the bars.
  void SetScrollMode(int bar, int mode);
  /// The horizontal mode for SB_HORZ (or below), the vertical for SB_VERT, else 4.
  int GetScrollMode(int bar) const;
  /// The total and the view size; either pointer may be null.
  void GetScrollSizes(SIZE* total, SIZE* view) const;
  /// Clears sizes, origin and both modes, hides both bars and, with `fit`, places the view at
  /// 0, 0 with the client area's size.
  void ResetScrolling(bool fit);
  bool IsScrollingEnabled() const;
  /// Moves `bar` by a scroll code: lines 1, pages the bar's page (1 for 0), the thumb to
  /// `thumbPosition`, top 0, bottom the largest position; clamped. The new position.
  int ScrollByCode(int code, int thumbPosition, int bar);
  /// What a wheel turn of `delta` (120 per notch, positive away from the user) moves `bar` by:
  /// minus delta x `lines` / 120, at most one page; with `lines` -1 one page against the
  /// delta's sign (a delta of 0 or below scrolls down).
  int GetWheelScrollAmount(int bar, int delta, int lines = GetMouseWheelScrollLines()) const;
  /// Handles a wheel turn over the page: true (view scrolled) when scrolling is enabled and
  /// the vertical mode is not 3, else false (the default handling runs).
  bool OnMouseWheel(int delta);
  /// The view origin (0 or negative).
  POINT GetViewOrigin() const { return m_origin; }

  // ---- What the page holds ---------------------------------------------------------------
  /// Asks the held object for IBaseDocAccess (with a reference); false without one.
  bool QueryDocAccess(IBaseDocAccess** access) const;
  /// The held document access (no reference added), or null.
  IBaseDocAccess* GetDocAccess() const { return m_docAccess; }
  /// The held page site (no reference added), or null.
  IPropertyPageSite* GetPageSite() const { return m_site.Get(); }
  /// The frame while the page is active, else null.
  QWidget* GetWindow() const;
  /// The view in the frame, or null.
  CBaseView* GetActiveView() const;
  /// The frame's bar (SB_HORZ or SB_VERT), or null without a frame.
  QScrollBar* GetScrollBar(int bar) const;

 protected:
  ~CBasePropPage() override;

  /// The frame (an internal::PageFrame) under `parent`, without its view yet.
  QWidget* MakeWidget(QWidget* parent) override;
  /// E_UNEXPECTED when the frame exists or there is no parent; E_POINTER for a null rectangle.
  HRESULT CheckActivation(QWidget* parent, const RECT* rect) const override;
  /// Puts the view of GetViewClass into the placed frame; with scrolling enabled, total and
  /// view size become the rectangle's. Shows the view and the frame.
  void OnActivated(const RECT* rect) override;
  /// No title, description or help file, help context 3; the frame's size when it exists,
  /// else 632 x 400.
  qtwindow::PageDescription Describe() const override;

 private:
  friend class internal::PageFrame;
  /// The frame's size (the client area with the bars' room).
  QSize FrameSize() const;
  void PlaceBars(bool horizontal, bool vertical);
  void SetBarPosition(int bar, int position);
  int BarPosition(int bar) const;
  int BarPage(int bar) const;
  void OnFrameResized();

  IBaseDocAccess* m_docAccess = nullptr;
  SIZE m_total{};
  SIZE m_view{};
  POINT m_origin{};
  int m_verticalMode = 1;
  int m_horizontalMode = 1;
};

} // namespace pluginsdk
