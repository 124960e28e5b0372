#pragma once
// The least transport bar's one page: the bar embeds it as its face. SetObjects takes the
// control it shows (the control of this module, else E_NOINTERFACE); Activate makes the panel
// under the bar's widget, and while it is active the control's requests refresh it. It has no
// changes to apply and asks for no page site. [UI thread]

#include "app/ui/TransportBarInterfaces.h"
#include "outside/transportbar/CTransportBarControl.h"

#include <QPointer>

namespace transportbar {

class TransportBarPanel;

class CTransportBarPage final : public com::ComObject<IPropertyPage, ITransportBarPage>,
                                private IRequestSink {
 public:
  // IPropertyPage
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  /// E_UNEXPECTED when active or without a parent (a QWidget) or control.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  HRESULT IsPageDirty() override;  ///< S_FALSE: never dirty
  HRESULT Apply() override;        ///< S_OK: nothing to apply
  HRESULT Help(LPCOLESTR helpDirectory) override;  ///< E_NOTIMPL
  HRESULT TranslateAccelerator(MSG* message) override;  ///< S_FALSE

  // ITransportBarPage
  HRESULT OnFloat() override;
  HRESULT OnDock(DWORD barStyle) override;
  /// The panel's size for a row (LM_HORZDOCK or floating) or a column (LM_VERTDOCK).
  HRESULT GetSize(DWORD mode, SIZE* size) override;
  /// No state of its own to show.
  HRESULT SetState(DWORD state) override;
  HRESULT SetActiveFrame(HWND frame) override;

 protected:
  ~CTransportBarPage() override;

 private:
  void OnRequest(const TransportBarRequest& request) override;
  void Forget();

  com::ComPtr<CTransportBarControl> m_control;
  QPointer<TransportBarPanel> m_panel;
};

} // namespace transportbar
