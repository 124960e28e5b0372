#pragma once
// What both page proxies share: the page host and window they were given, the state last
// entered, the error of RaiseException and the ignored update. [UI thread]

#include "platform/com/ComObject.h"
#include "reporter/courier/IProxyObj.h"
#include "reporter/courier/PageEvent.h"

class QWidget;

namespace courier {

class ProxyBase : public com::ComObject<IProxyObj> {
 public:
  /// `progId`: the class's name in the error information.
  explicit ProxyBase(const char* progId) : m_progId(progId) {}

  HRESULT RaiseException() override;
  HRESULT set_browser(IPageHost* host) override;
  HRESULT set_host_window(HWND window) override;
  HRESULT update(IUnknown*) override { return S_OK; }

  int State() const { return m_state; }

 protected:
  /// Posts `event` to the page; dropped without a host.
  void Post(PageEvent event);
  /// Records `index` as the state when it is below `stateCount`, else -1.
  void EnterState(int index, int stateCount) { m_state = index >= 0 && index < stateCount ? index : -1; }
  IPageHost* Host() const { return m_host; }
  QWidget* HostWindow() const;

 private:
  const char* m_progId;
  IPageHost* m_host = nullptr;
  HWND m_window = nullptr;
  int m_state = 0;
};

} // namespace courier
