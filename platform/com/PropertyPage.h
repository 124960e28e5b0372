#pragma once
// Property pages: the page a host shows inside its own window (a property sheet, a settings
// panel) and the site through which the page tells its host what changed. The host creates the
// page by class id, gives it its site and the objects to edit, then activates it under a window.
//
// Window handles: an HWND handed to a page is the address of the host's parent QWidget (one Qt
// process, one UI thread); the page creates its own widgets as children of it.
//
// Records live in memory only; PROPPAGEINFO keeps its fields in the interface's order and its
// pointer fields are pointer-sized, so `cb` is sizeof(PROPPAGEINFO) here.

#include "platform/com/GdiTypes.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Unknown.h"

struct HWND__;
/// A window handle: the address of a QWidget.
using HWND = HWND__*;

/// A locale identifier (language in the low 16 bits).
using LCID = DWORD;

/// A width and a height.
struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

/// One window message as a host's message loop sees it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt{};
};

/// What a page tells its host about itself; the strings are task memory owned by the host.
struct PROPPAGEINFO {
  ULONG cb = 0;                      ///< sizeof(PROPPAGEINFO)
  LPOLESTR pszTitle = nullptr;       ///< the tab's title
  SIZE size{};                       ///< the page's size in pixels
  LPOLESTR pszDocString = nullptr;   ///< a description
  LPOLESTR pszHelpFile = nullptr;    ///< the help file, empty for none
  DWORD dwHelpContext = 0;           ///< the help topic
};

/// Status flags of IPropertyPageSite::OnStatusChange.
inline constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;     ///< the page holds changes
inline constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;  ///< the host may validate (apply) now
inline constexpr DWORD PROPPAGESTATUS_CLEAN = 0x4;     ///< the page holds no changes

/// Show commands of IPropertyPage::Show.
inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_SHOW = 5;
inline constexpr UINT SW_SHOWNA = 8;

/// The keyboard messages a page may translate.
inline constexpr UINT WM_KEYFIRST = 0x100;
inline constexpr UINT WM_KEYLAST = 0x108;

/// The host's side of a page. [UI thread]
struct IPropertyPageSite : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B28C-BAB4-101A-B69C-00AA00341D07}");

  /// The page changed: PROPPAGESTATUS_ flags.
  virtual HRESULT OnStatusChange(DWORD flags) = 0;
  /// The locale the page should show its texts in; a failure means "no preference".
  virtual HRESULT GetLocaleID(LCID* locale) = 0;
  /// The object that holds every page of the host (E_NOTIMPL for none).
  virtual HRESULT GetPageContainer(IUnknown** container) = 0;
  /// Lets the host handle a keyboard message the page did not use: S_OK when it did.
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;

 protected:
  ~IPropertyPageSite() = default;
};

/// A page shown inside a host's window. [UI thread]
struct IPropertyPage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B28D-BAB4-101A-B69C-00AA00341D07}");

  /// Gives (non-null) or takes back (null) the host's site.
  virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
  /// Creates the page's window under `parent` (a QWidget, see above) over `rect`.
  virtual HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) = 0;
  /// Destroys the page's window; the page object stays.
  virtual HRESULT Deactivate() = 0;
  /// Fills `info` (title, size, help); the strings go to the caller.
  virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
  /// The objects the page edits (`count` of them; 0 forgets them).
  virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
  /// SW_HIDE, SW_SHOWNORMAL or SW_SHOW the page's window.
  virtual HRESULT Show(UINT command) = 0;
  /// Moves the page's window to `rect`.
  virtual HRESULT Move(const RECT* rect) = 0;
  /// S_OK when the page holds changes not yet applied, else S_FALSE.
  virtual HRESULT IsPageDirty() = 0;
  /// Writes the page's changes into its objects.
  virtual HRESULT Apply() = 0;
  /// Shows the page's help from `helpDirectory`.
  virtual HRESULT Help(LPCOLESTR helpDirectory) = 0;
  /// S_OK when the page used the keyboard message, else S_FALSE.
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;

 protected:
  ~IPropertyPage() = default;
};

inline constexpr IID IID_IPropertyPage = IPropertyPage::kIid;
inline constexpr IID IID_IPropertyPageSite = IPropertyPageSite::kIid;

/// A counted array of identifiers; `pElems` is task memory owned by the receiver.
struct CAUUID {
  ULONG cElems = 0;
  GUID* pElems = nullptr;
};

/// Fills `pages` with the one page `page` (task memory the caller frees). E_POINTER without
/// `pages`; E_OUTOFMEMORY, with no pages, when the list cannot be made.
inline HRESULT ListOnePage(CAUUID* pages, const CLSID& page) {
  if (!pages) return E_POINTER;
  pages->cElems = 0;
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (!pages->pElems) return E_OUTOFMEMORY;
  pages->pElems[0] = page;
  pages->cElems = 1;
  return S_OK;
}

/// An object that names the property pages which edit it. [UI thread]
struct ISpecifyPropertyPages : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B28B-BAB4-101A-B69C-00AA00341D07}");

  /// Fills `pages` with the class ids of the object's pages (the array is task memory that the
  /// caller frees with CoTaskMemFree).
  virtual HRESULT GetPages(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

inline constexpr IID IID_ISpecifyPropertyPages = ISpecifyPropertyPages::kIid;
