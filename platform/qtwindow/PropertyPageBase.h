#pragma once
// PropertyPageBase: what a property page shares with every other: the host's site, a widget
// made on activation (MakeWidget) under the host's parent, showing and moving it, and the page
// information from the page's title and size. A page adds the objects it edits, its widget and
// what Apply writes; IsPageDirty and Apply default to a page that holds no changes. [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <string>

namespace qtwindow {

template <class... More>
class PropertyPageBase : public com::ComObject<IPropertyPage, More...> {
 public:
  /// Keeps `site` (null lets it go). S_OK.
  HRESULT SetPageSite(IPropertyPageSite* site) override {
    m_site = com::ComPtr<IPropertyPageSite>(site);
    return S_OK;
  }
  /// Makes the page's widget under `parent` over `rect`. E_UNEXPECTED while active or without
  /// parent or rectangle, E_FAIL when the page makes no widget.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL) override {
    if (m_widget || !parent || !rect) return E_UNEXPECTED;
    m_widget = MakeWidget(reinterpret_cast<QWidget*>(parent));
    if (!m_widget) return E_FAIL;
    m_widget->setGeometry(PlaceOf(*rect));
    return S_OK;
  }
  /// Destroys the widget; the page stays. S_OK.
  HRESULT Deactivate() override {
    delete m_widget.data();
    return S_OK;
  }
  /// The title as title and description, no help file, the page's size.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    if (!info) return E_POINTER;
    const std::wstring title = Title();
    info->cb = sizeof *info;
    info->pszTitle = com::TaskMemString(title);
    info->pszDocString = com::TaskMemString(title);
    info->pszHelpFile = com::TaskMemString(L"");
    info->size = Size();
    info->dwHelpContext = 0;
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
  ~PropertyPageBase() override { delete m_widget.data(); }
  /// The page's widget under `parent`, owned by it; null fails the activation.
  virtual QWidget* MakeWidget(QWidget* parent) = 0;
  virtual std::wstring Title() const = 0;
  /// The page's size in pixels.
  virtual SIZE Size() const = 0;

  com::ComPtr<IPropertyPageSite> m_site;
  QPointer<QWidget> m_widget;

 private:
  static QRect PlaceOf(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
};

} // namespace qtwindow
