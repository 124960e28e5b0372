/*
 * Keeps the bar's host between Connect and Disconnect and hands request records to the sink; with
 * no sink they are dropped and still answered with S_OK.
 */
#include "outside/transportbar/CTransportBarControl.h"

namespace transportbar {

HRESULT CTransportBarControl::Connect(IUnknown* bar) {
  if (!bar) return E_POINTER;
  com::ComPtr<ITransportBarHost> host;
  const HRESULT hr = bar->QueryInterface(IID_ITransportBarHost, host.PutVoid());
  if (FAILED(hr)) return hr;
  // A failed query has already returned, so the earlier host stays.
  m_host = std::move(host);
  return S_OK;
}

HRESULT CTransportBarControl::Disconnect() {
  m_host.Reset();
  return S_OK;
}

HRESULT CTransportBarControl::Notify(const TransportBarRequest* request) {
  if (!request) return E_POINTER;
  if (m_sink) m_sink->OnRequest(*request);
  return S_OK;
}

HRESULT CTransportBarControl::GetPages(CAUUID* pages) { return ListOnePage(pages, CLSID_TransportBarPage); }

} // namespace transportbar
