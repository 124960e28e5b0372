#pragma once
// A scratch job store, download folder and file server for one test of the service, with
// short stall and retry settings.

#include "platform/com/ComPtr.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/BackgroundCopy.h"
#include "platform/transfer/ServiceSettings.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace transfer::testing {

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Settings for a short test: stall 1 s, retry after 0.2 s, poll every 20 ms.
  ServiceSettings TestSettings() const;
  /// (Re)starts this process's service with `settings` and makes m_manager.
  void StartService(const ServiceSettings& settings);
  /// Starts the file server (with `delaySeconds` between pieces).
  void StartServer(double delaySeconds = 0, const std::string& cert = {}, const std::string& key = {});

  /// A new resumed job of one file; its local name is Local(name).
  com::ComPtr<IBackgroundCopyJob> StartJob(const std::string& url, const std::string& name);
  /// Waits up to `seconds` for the job to reach one of `states`; the state it has then.
  BG_JOB_STATE WaitFor(IBackgroundCopyJob* job, std::initializer_list<BG_JOB_STATE> states,
                       double seconds = 20);
  /// The error code of a failed job.
  HRESULT ErrorOf(IBackgroundCopyJob* job);
  /// Waits until the partial file of `name` holds more than `bytes` bytes.
  bool WaitForPartialBytes(const std::string& name, std::size_t bytes, double seconds = 20);

  /// Paths: the server's files, the local names.
  std::string Served(const std::string& name) const { return m_folder.Path() + "/served/" + name; }
  std::string Local(const std::string& name) const { return m_folder.Path() + "/downloads/" + name; }
  std::string StoreFolder() const { return m_folder.Path() + "/store"; }
  const std::string& Folder() const { return m_folder.Path(); }

  sys::test::TestFolder m_folder;
  std::unique_ptr<HttpTestServer> m_server;
  com::ComPtr<IBackgroundCopyManager> m_manager;
};

} // namespace transfer::testing
