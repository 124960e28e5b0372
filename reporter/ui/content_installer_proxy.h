#pragma once
// The page proxy of the content installer: lists the packages of the command line with a
// check box each and, on "Install", shows the installing page with ten progress lines
// written by a worker three seconds apart. It installs nothing, and nothing in the program
// selects it; a client creates it by its class id. [UI thread]

#include "reporter/ui/ProxyBase.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace courier {

struct PackageChoice {
  std::string path;
  std::string description;  ///< the ".diz" file's text beside the package, else its file name
};

class content_installer_proxy final : public ProxyBase {
 public:
  /// `stepTime`: the wait between a line and the next.
  explicit content_installer_proxy(std::chrono::milliseconds stepTime = std::chrono::seconds(3))
      : ProxyBase("zolm_courier.content_installer_proxy.1"), m_stepTime(stepTime) {}
  ~content_installer_proxy() override;

  HRESULT start_page(BSTR* pageName) override;
  HRESULT enter_state(int index) override;
  HRESULT trigger(int event) override;
  HRESULT initialise() override;

  const std::vector<PackageChoice>& Packages() const { return m_packages; }

 private:
  void RunWorker();

  std::chrono::milliseconds m_stepTime;
  std::vector<PackageChoice> m_packages;
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
};

} // namespace courier
