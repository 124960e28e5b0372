/*
 * Connects the page's script, the COM proxy and the Qt event loop. Script calls go through the
 * bridge to the current proxy, and the proxy's page events come back through a queued call. The
 * proxy is created from a timer after the document's update, while the loading page is already
 * set.
 */
#include "reporter/ui/zolm_courierView.h"

#include "content/navigation/BstrText.h"
#include "platform/com/ComRuntime.h"
#include "reporter/ui/ProxyBridge.h"

#include <QTimer>

namespace courier {

constexpr int kProxyStartDelayMs = 10;

ProxyBridge::ProxyBridge(zolm_courierView& view) : QObject(&view), m_view(view) {}

void ProxyBridge::page_state(const QVariantMap& values, const QVariantMap& checked) { m_view.SetFormState(values, checked); }

void ProxyBridge::enter_state(int index) {
  // The loading page is up before a proxy exists, so each forwarded call checks for one.
  if (IProxyObj* proxy = m_view.Proxy()) proxy->enter_state(index);
}

void ProxyBridge::trigger(int event) {
  if (IProxyObj* proxy = m_view.Proxy()) proxy->trigger(event);
}

void ProxyBridge::RaiseException() {
  if (IProxyObj* proxy = m_view.Proxy()) proxy->RaiseException();
}

zolm_courierView::zolm_courierView(zolm_courierDoc& document, QWidget* parent)
    : CDocHostHtmlView(parent), m_document(document) {
  SetExternal(new ProxyBridge(*this));
  LoadFromResource("loading.html");
}

zolm_courierView::~zolm_courierView() { ReleaseProxy(); }

void zolm_courierView::OnDocumentUpdate() {
  // With the view as context object, Qt drops the timer call if the view is destroyed first.
  QTimer::singleShot(kProxyStartDelayMs, this, [this] { CreateProxy(); });
}

void zolm_courierView::ReleaseProxy() { m_proxy = nullptr; }

void zolm_courierView::CreateProxy() {
  const CLSID clsid = m_document.ProxyClassId();
  // No class named: a proxy already running is kept.
  if (clsid == GUID_NULL) return;
  ReleaseProxy();
  com::ComPtr<IProxyObj> proxy;
  if (FAILED(com::CreateInstance(clsid, proxy, CLSCTX_ALL)) || !proxy) return;
  m_proxy = proxy;
  // Browser and window come before initialise(), which may already use the host to start work.
  proxy->set_browser(this);
  proxy->set_host_window(reinterpret_cast<HWND>(static_cast<QWidget*>(this)));
  proxy->initialise();
  navigation::OwnedBstr page;
  // The error reporter answers S_FALSE here, which leaves the loading page up.
  if (proxy->start_page(page.Out()) == S_OK && !page.Text().empty()) LoadFromResource(page.Text());
}

// Queued even when called on the UI thread, so the event runs after Post has returned and never
// inside the caller.
void zolm_courierView::Post(PageEvent event) {
  QMetaObject::invokeMethod(this, [this, event = std::move(event)]() mutable { Execute(std::move(event)); },
                            Qt::QueuedConnection);
}

std::string zolm_courierView::InputValue(const std::string& id) const {
  return FormValue(QString::fromStdString(id)).toStdString();
}

bool zolm_courierView::IsChecked(const std::string& id) const { return FormChecked(QString::fromStdString(id)); }

} // namespace courier
