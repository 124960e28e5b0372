#pragma once
// The transport-bar control in its least form: it keeps the bar's ITransportBarHost from
// Connect, names its one page, and passes every request record of the bar to the page that
// shows it. [UI thread]

#include "app/ui/TransportBarInterfaces.h"
#include "platform/com/ComObject.h"

namespace transportbar {

/// The control's class, registered under the transport-bar key with "Bar Type" 1.
inline constexpr CLSID CLSID_TransportBarControl =
    com::GuidLiteral("{5C0E7A41-2B9D-4F63-A1E8-3D27B96C4F10}");
/// Its page's class.
inline constexpr CLSID CLSID_TransportBarPage =
    com::GuidLiteral("{5C0E7A42-2B9D-4F63-A1E8-3D27B96C4F10}");

/// What hears the control's requests (the active page).
class IRequestSink {
 public:
  virtual void OnRequest(const TransportBarRequest& request) = 0;

 protected:
  ~IRequestSink() = default;
};

class CTransportBarControl final : public com::ComObject<ITransportBarControl, ISpecifyPropertyPages> {
 public:
  /// Keeps `bar`'s ITransportBarHost (E_NOINTERFACE without one, E_POINTER for null).
  HRESULT Connect(IUnknown* bar) override;
  /// Forgets the host.
  HRESULT Disconnect() override;
  /// Hands the request to the sink; E_POINTER for a null record.
  HRESULT Notify(const TransportBarRequest* request) override;
  /// The one page, CLSID_TransportBarPage.
  HRESULT GetPages(CAUUID* pages) override;

  /// The connected host, or null (no reference added).
  ITransportBarHost* Host() const { return m_host.Get(); }
  /// Where requests go (null: nowhere); the sink removes itself before it goes.
  void SetSink(IRequestSink* sink) { m_sink = sink; }

 private:
  com::ComPtr<ITransportBarHost> m_host;
  IRequestSink* m_sink = nullptr;
};

} // namespace transportbar
