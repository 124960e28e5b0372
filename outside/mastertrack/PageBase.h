#pragma once
// PageBase: what the module's two pages share: the site, the edited plug-in, a widget made on
// activation (MakeWidget), showing and moving it, and the page information from the page's
// title and size. [UI thread]

#include "outside/mastertrack/CMasterTrackPlugin.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace mastertrack {

template <class... More>
class PageBase : public com::ComObject<IPropertyPage, More...> {
 public:
  HRESULT SetPageSite(IPropertyPageSite* site) override {
    m_site = com::ComPtr<IPropertyPageSite>(site);
    return S_OK;
  }
  HRESULT Activate(HWND parent, const RECT* rect, BOOL) override {
    if (m_widget || !parent || !rect) return E_UNEXPECTED;
    m_widget = MakeWidget(reinterpret_cast<QWidget*>(parent));
    if (!m_widget) return E_FAIL;
    m_widget->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return S_OK;
  }
  HRESULT Deactivate() override {
    delete m_widget.data();
    return S_OK;
  }
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// One object: the plug-in (E_NOINTERFACE for another object); 0 forgets it.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override {
    if (count == 0) {
      m_plugin = nullptr;
      return S_OK;
    }
    if (count != 1 || !objects) return E_UNEXPECTED;
    m_plugin = PluginOf(objects[0]);
    return m_plugin ? S_OK : E_NOINTERFACE;
  }
  HRESULT Show(UINT command) override {
    if (!m_widget) return E_UNEXPECTED;
    m_widget->setVisible(command != SW_HIDE);
    return S_OK;
  }
  HRESULT Move(const RECT* rect) override {
    if (m_widget && rect)
      m_widget->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return S_OK;
  }
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

 protected:
  ~PageBase() override { delete m_widget.data(); }
  /// The page's widget under `parent`.
  virtual QWidget* MakeWidget(QWidget* parent) = 0;
  virtual std::wstring Title() const = 0;
  virtual SIZE Size() const = 0;

  com::ComPtr<IPropertyPageSite> m_site;
  CMasterTrackPlugin* m_plugin = nullptr;  ///< held by the host that gave it
  QPointer<QWidget> m_widget;
};

/// A task-memory copy of `text`.
LPOLESTR TaskCopy(const std::wstring& text);

template <class... More>
HRESULT PageBase<More...>::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  info->cb = sizeof *info;
  info->pszTitle = TaskCopy(Title());
  info->pszDocString = TaskCopy(Title());
  info->pszHelpFile = TaskCopy(L"");
  info->size = Size();
  info->dwHelpContext = 0;
  return S_OK;
}

} // namespace mastertrack
