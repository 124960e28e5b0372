#pragma once
// The reporter's view: shows the loading page, creates the page proxy that the document names
// 10 ms after it was told, starts it, and is the proxy's page host. Page events posted from
// any thread reach the page in order on the UI thread. Before the view goes, the proxy is
// released, which stops and waits for its threads. [UI thread; Post any thread]

#include "platform/com/ComPtr.h"
#include "reporter/courier/CourierFiles.h"
#include "reporter/courier/IProxyObj.h"
#include "reporter/ui/CDocHostHtmlView.h"

namespace courier {

class zolm_courierView final : public CDocHostHtmlView, public IPageHost {
 public:
  zolm_courierView(zolm_courierDoc& document, QWidget* parent);
  ~zolm_courierView() override;

  /// The document named a proxy class: creates the proxy after 10 ms.
  void OnDocumentUpdate();
  /// Releases the proxy (its threads end first).
  void ReleaseProxy();
  IProxyObj* Proxy() const { return m_proxy.Get(); }

  // ---- IPageHost ---------------------------------------------------------------------------
  void Post(PageEvent event) override;
  std::string InputValue(const std::string& id) const override;
  bool IsChecked(const std::string& id) const override;

 private:
  void CreateProxy();

  zolm_courierDoc& m_document;
  com::ComPtr<IProxyObj> m_proxy;
};

} // namespace courier
