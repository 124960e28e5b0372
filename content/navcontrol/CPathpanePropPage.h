#pragma once
// CPathpanePropPage ("PATHPANE.PathpanePropPage.1"): the control's one property page, "General",
// which offers no settings: its only content is a placeholder text. [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

#include <QPointer>
#include <QWidget>

namespace navcontrol {

class CPathpanePropPage final : public com::ComObject<IPropertyPage> {
 public:
  ~CPathpanePropPage() override;

  HRESULT SetPageSite(IPropertyPageSite* site) override;
  /// Creates the page under `parent` (a QWidget's address) over `rect`. E_POINTER without a
  /// parent or rectangle; E_UNEXPECTED when active already.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  /// Title "General", the page's size; the title is task memory for the caller.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  /// Never dirty: S_FALSE.
  HRESULT IsPageDirty() override;
  HRESULT Apply() override;
  HRESULT Help(LPCOLESTR helpDirectory) override;
  HRESULT TranslateAccelerator(MSG* message) override;

  QWidget* Window() const { return m_window; }

 private:
  com::ComPtr<IPropertyPageSite> m_site;
  QPointer<QWidget> m_window;
};

} // namespace navcontrol
