#pragma once
// The least transport bar's one page: the bar embeds it as its face. SetObjects takes the
// control it shows (the control of this module, else E_NOINTERFACE); Activate makes the panel
// under the bar's widget, and while it is active the control's requests refresh it. It has no
// changes to apply and asks for no page site. [UI thread]

#include "app/ui/TransportBarInterfaces.h"
#include "outside/transportbar/CTransportBarControl.h"
#include "platform/qtwindow/PropertyPageBase.h"

namespace transportbar {

class TransportBarPanel;

class CTransportBarPage final : public qtwindow::PropertyPageBase<ITransportBarPage>,
                                private IRequestSink {
 public:
  CTransportBarPage();

  // IPropertyPage; never dirty, nothing to apply, no help.
  /// Lets the control's requests go; E_UNEXPECTED while not active.
  HRESULT Deactivate() override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  /// E_UNEXPECTED while not active, E_POINTER without a rectangle.
  HRESULT Move(const RECT* rect) override;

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
  /// The panel, showing the control's host.
  QWidget* MakeWidget(QWidget* parent) override;
  /// E_UNEXPECTED when active or without a parent (a QWidget) or control; E_POINTER without
  /// a rectangle.
  HRESULT CheckActivation(QWidget* parent, const RECT* rect) const override;
  /// An empty rectangle asks for the panel's own size.
  void Place(const RECT* rect) override;
  /// The control's requests refresh the panel from now on.
  void OnActivated(const RECT* rect) override;
  /// The panel's size as a row; nothing else.
  qtwindow::PageDescription Describe() const override;
  void OnRequest(const TransportBarRequest& request) override;
  void Forget();
  TransportBarPanel* Panel() const;
  /// The panel's size for `mode` (see GetSize); none while not active.
  SIZE PanelSize(DWORD mode) const;

  com::ComPtr<CTransportBarControl> m_control;
};

} // namespace transportbar
