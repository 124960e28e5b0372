#include "reporter/ui/content_installer_proxy.h"

#include "content/navigation/BstrText.h"
#include "reporter/courier/CourierFiles.h"
#include "reporter/courier/ReportEntry.h"
#include "shared/markup/HtmlEscape.h"


namespace courier {
namespace {
constexpr int kSteps = 10;
} // namespace

content_installer_proxy::~content_installer_proxy() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

HRESULT content_installer_proxy::start_page(BSTR* pageName) {
  if (!pageName) return E_POINTER;
  *pageName = navigation::NewBstr("install.html");
  return S_OK;
}

HRESULT content_installer_proxy::initialise() {
  m_packages.clear();
  for (const std::string& path : CourierFiles().packages) {
    std::string description;
    if (!ReadReportFile(path + ".diz", description)) description = path.substr(path.rfind('/') + 1);
    m_packages.push_back({path, description});
  }
  return S_OK;
}

HRESULT content_installer_proxy::enter_state(int index) {
  EnterState(index, 2);
  if (State() == 0) {
    for (std::size_t i = 0; i < m_packages.size(); ++i) {
      // The description is text: a ".diz" file's markup is shown, not run.
      Post(PageEvent::Html("content_table",
                           "<tr><td><input type='checkbox' title='Install' name='install' id='install" +
                               std::to_string(i) + "' checked /></td><td>" + markup::EscapeHtml(m_packages[i].description) +
                               "</td></tr>",
                           1));
    }
  } else if (State() == 1 && !m_worker.joinable()) {
    Post(PageEvent::Navigate("installing.html"));
    m_worker = std::thread([this] { RunWorker(); });
  }
  return S_OK;
}

HRESULT content_installer_proxy::trigger(int event) {
  if (event == -1) Post(PageEvent::QuitEvent());
  return S_OK;
}

void content_installer_proxy::RunWorker() {
  for (int i = 0; i < kSteps; ++i) {
    const std::string package = "Package " + std::to_string(i);
    Post(PageEvent::Text("current_action", "Installing " + package + "...", 0));
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, m_stepTime, [this] { return m_stop; })) return;
    lock.unlock();
    Post(PageEvent::Text("action_log", "Installed " + package + ".\n", 1));
  }
}

} // namespace courier
