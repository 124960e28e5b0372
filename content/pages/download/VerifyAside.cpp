/*
 * Runs the check on a second thread and polls it every 10 ms, handling messages between polls.
 */
#include "content/pages/download/VerifyAside.h"

#include "content/pages/download/CInstallDialog.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"

#include <chrono>
#include <future>

namespace pages {

void VerifyAside(const std::string& package) {
  com::ComPtr<IPackageStore> store;
  if (FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL)) || !store) return;
  const std::wstring folder = com::FromUtf8(package);
  // The captured references stay valid because the function does not return before the task has
  // ended.
  std::future<void> verified = std::async(std::launch::async, [&] { store->VerifyPackage(folder.c_str()); });
  while (verified.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) CInstallDialog::PumpMessages();
}

} // namespace pages
