#pragma once
// PropertyPageBase: what a property page shares with every other: the host's site, a widget
// made on activation (MakeWidget) under the host's parent, placing, showing, moving and
// destroying it, and the page information from the page's description. A page adds the
// objects it edits, its widget and what Apply writes; IsPageDirty and Apply default to a page
// that holds no changes. The hooks let a page keep its own answers to a call the host makes
// out of turn (activating twice, moving an inactive page, ...). [UI thread]

#include "platform/com/Border.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>
#include <string>

namespace qtwindow {

/// How a page takes the site the host gives it.
enum class SiteRule {
  Replace,     ///< keeps the site given last (null lets it go); always S_OK
  OneAtATime,  ///< E_UNEXPECTED for a site while one is held, or for null while none is
  Ignore,      ///< keeps no site; always S_OK
};

/// What GetPageInfo reports; a string left empty is reported as null.
struct PageDescription {
  std::optional<std::wstring> title;
  std::optional<std::wstring> docString;
  std::optional<std::wstring> helpFile;
  SIZE size{};
  DWORD helpContext = 0;
};

template <class... More>
class PropertyPageBase : public com::ComObject<IPropertyPage, More...> {
 public:
  /// Takes `site` by the page's SiteRule.
  HRESULT SetPageSite(IPropertyPageSite* site) override {
    if (m_siteRule == SiteRule::Ignore) return S_OK;
    if (m_siteRule == SiteRule::OneAtATime && (site != nullptr) == (m_site != nullptr))
      return E_UNEXPECTED;
    m_site = com::ComPtr<IPropertyPageSite>(site);
    return S_OK;
  }
  /// Makes the page's widget under `parent` (a QWidget) when CheckActivation allows it, places
  /// it over `rect` and runs OnActivated. E_FAIL when the page makes no widget; a failure
  /// leaves no half-built widget behind.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL) override {
    QWidget* parentWidget = reinterpret_cast<QWidget*>(parent);
    if (const HRESULT refused = CheckActivation(parentWidget, rect); refused != S_OK)
      return refused;
    const HRESULT hr = com::CallAtBorder([&]() -> HRESULT {
      m_widget = MakeWidget(parentWidget);
      if (!m_widget) return E_FAIL;
      Place(rect);
      OnActivated(rect);
      return S_OK;
    });
    if (FAILED(hr)) delete m_widget.data();
    return hr;
  }
  /// Destroys the widget; the page stays. S_OK.
  HRESULT Deactivate() override {
    delete m_widget.data();
    return S_OK;
  }
  /// The page's description; the strings are task memory for the caller. E_OUTOFMEMORY, with
  /// `info` untouched, when a string cannot be made.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    if (!info) return E_POINTER;
    const PageDescription description = Describe();
    PROPPAGEINFO filled;
    filled.cb = sizeof(PROPPAGEINFO);
    filled.size = description.size;
    filled.dwHelpContext = description.helpContext;
    if (!TaskText(description.title, filled.pszTitle) ||
        !TaskText(description.docString, filled.pszDocString) ||
        !TaskText(description.helpFile, filled.pszHelpFile)) {
      CoTaskMemFree(filled.pszTitle);
      CoTaskMemFree(filled.pszDocString);
      CoTaskMemFree(filled.pszHelpFile);
      return E_OUTOFMEMORY;
    }
    *info = filled;
    return S_OK;
  }
  /// Shows or (SW_HIDE) hides the widget; E_UNEXPECTED while not active.
  HRESULT Show(UINT command) override {
    if (!m_widget) return E_UNEXPECTED;
    m_widget->setVisible(command != SW_HIDE);
    return S_OK;
  }
  /// Moves the widget, when there are one and a rectangle. S_OK.
  HRESULT Move(const RECT* rect) override {
    if (m_widget && rect) m_widget->setGeometry(PlaceOf(*rect));
    return S_OK;
  }
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

 protected:
  explicit PropertyPageBase(SiteRule siteRule = SiteRule::Replace) : m_siteRule(siteRule) {}
  ~PropertyPageBase() override { delete m_widget.data(); }

  /// The page's widget under `parent`, owned by it; null fails the activation.
  virtual QWidget* MakeWidget(QWidget* parent) = 0;
  /// S_OK when Activate may make the widget, else what it returns: E_UNEXPECTED while active
  /// or without a parent or rectangle here.
  virtual HRESULT CheckActivation(QWidget* parent, const RECT* rect) const {
    return m_widget || !parent || !rect ? E_UNEXPECTED : S_OK;
  }
  /// Places the new widget over `rect` (none keeps the widget's own place).
  virtual void Place(const RECT* rect) {
    if (rect) m_widget->setGeometry(PlaceOf(*rect));
  }
  /// Runs once the new widget is placed; nothing here.
  virtual void OnActivated(const RECT*) {}
  /// What GetPageInfo reports: the title as title and description, an empty help file and
  /// the page's size here.
  virtual PageDescription Describe() const {
    const std::wstring title = Title();
    return {title, title, std::wstring(), Size(), 0};
  }
  /// The title Describe reports; empty here.
  virtual std::wstring Title() const { return {}; }
  /// The size Describe reports; none here.
  virtual SIZE Size() const { return {}; }

  /// Moves the widget to `rect`: E_UNEXPECTED while not active, E_POINTER without a rectangle.
  HRESULT MoveActive(const RECT* rect) {
    if (!m_widget) return E_UNEXPECTED;
    if (!rect) return E_POINTER;
    m_widget->setGeometry(PlaceOf(*rect));
    return S_OK;
  }
  /// The widget's size while active, else `inactive`.
  SIZE WidgetSizeOr(SIZE inactive) const {
    return m_widget ? SIZE{m_widget->width(), m_widget->height()} : inactive;
  }
  /// True for the show commands a host may pass: SW_HIDE, SW_SHOWNORMAL and SW_SHOW.
  static bool IsShowCommand(UINT command) {
    return command == SW_HIDE || command == SW_SHOWNORMAL || command == SW_SHOW;
  }
  static QRect PlaceOf(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }

  com::ComPtr<IPropertyPageSite> m_site;
  QPointer<QWidget> m_widget;

 private:
  /// `text` as task memory in `out` (null for none); false when it cannot be made.
  static bool TaskText(const std::optional<std::wstring>& text, LPOLESTR& out) {
    out = text ? com::TaskMemString(*text) : nullptr;
    return !text || out;
  }

  const SiteRule m_siteRule;
};

} // namespace qtwindow
