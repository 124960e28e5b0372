#pragma once
// The run's command-line files, set once at start-up and read by the page proxies; and the
// document that names the proxy class the view creates. [UI thread]

#include "platform/com/Guid.h"
#include "reporter/courier/CCourierFileLists.h"

#include <functional>

namespace courier {

/// The files of this run (empty lists until set).
const CCourierFileLists& CourierFiles();
void SetCourierFiles(CCourierFileLists lists);

/// The document of the reporter's one window: the class of the page proxy to create.
class zolm_courierDoc {
 public:
  /// Called when the proxy class changes.
  void SetUpdateHandler(std::function<void()> handler) { m_update = std::move(handler); }
  /// Names the error reporter's proxy and tells the view.
  void SelectReporterProxy();
  const CLSID& ProxyClassId() const { return m_proxyClassId; }

 private:
  CLSID m_proxyClassId{};
  std::function<void()> m_update;
};

} // namespace courier
