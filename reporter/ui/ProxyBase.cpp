#include "reporter/ui/ProxyBase.h"

#include "platform/com/ErrorInfo.h"

#include <QWidget>

namespace courier {

namespace {
constexpr HRESULT kDispException = static_cast<HRESULT>(0x80020009);
}

HRESULT ProxyBase::RaiseException() {
  com::SetThreadError(m_progId, "Exception raised in page!", IProxyObj::kIid);
  return kDispException;
}

HRESULT ProxyBase::set_browser(IPageHost* host) {
  m_host = host;
  return S_OK;
}

HRESULT ProxyBase::set_host_window(HWND window) {
  m_window = window;
  return S_OK;
}

void ProxyBase::Post(PageEvent event) {
  if (m_host) m_host->Post(std::move(event));
}

QWidget* ProxyBase::HostWindow() const { return reinterpret_cast<QWidget*>(m_window); }

} // namespace courier
